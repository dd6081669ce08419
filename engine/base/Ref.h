#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Reference-counted base of every engine object. A new object holds one
// reference; autorelease() hands that reference to the pool, which drops it
// at the end of the current frame.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    void release();
    Ref* autorelease();
    unsigned getReferenceCount() const { return referenceCount_.load(std::memory_order_relaxed); }

    // Number of Ref objects alive in the process (leak checks in tests).
    static long liveCount();

    // Leak reports in tests: while tracking is on, every object made is
    // remembered until it goes, so that what is left can be named.
    static void trackLiveObjects(bool on);
    struct LiveObject {
        const Ref* object;
        uint64_t number;  // the order of making, never reused
        std::string type;
    };
    // The tracked objects alive now with their dynamic types, oldest first.
    // Call it while no other thread makes or destroys objects.
    static std::vector<LiveObject> trackedObjects();

protected:
    Ref();
    virtual ~Ref();

private:
    std::atomic<unsigned> referenceCount_{1};
};

// A retaining handle for C++ owners of engine objects.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* object) : object_(object) { if (object_) object_->retain(); }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(RefPtr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }

    void reset(T* object = nullptr) {
        if (object) object->retain();
        T* old = std::exchange(object_, object);
        if (old) old->release();
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    bool operator==(const RefPtr& other) const { return object_ == other.object_; }
    bool operator!=(const RefPtr& other) const { return object_ != other.object_; }
    bool operator==(const T* other) const { return object_ == other; }
    bool operator!=(const T* other) const { return object_ != other; }

private:
    T* object_ = nullptr;
};

}  // namespace engine
