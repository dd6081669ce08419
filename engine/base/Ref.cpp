#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <typeinfo>

namespace engine {
namespace {
std::atomic<long> liveObjects{0};

// Tracked objects by the order they were made in.
struct Tracking {
    std::atomic<bool> on{false};
    std::mutex mutex;
    std::map<const Ref*, uint64_t> objects;
    uint64_t next = 0;
};

Tracking& tracking() {
    static Tracking* instance = new Tracking;  // outlives every static object
    return *instance;
}

std::string readableType(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}
}  // namespace

Ref::Ref() {
    liveObjects.fetch_add(1, std::memory_order_relaxed);
    Tracking& t = tracking();
    if (t.on.load(std::memory_order_relaxed)) {
        std::lock_guard<std::mutex> lock(t.mutex);
        t.objects[this] = t.next++;
    }
}

Ref::~Ref() {
    liveObjects.fetch_sub(1, std::memory_order_relaxed);
    Tracking& t = tracking();
    if (t.on.load(std::memory_order_relaxed)) {
        std::lock_guard<std::mutex> lock(t.mutex);
        t.objects.erase(this);
    }
}

long Ref::liveCount() { return liveObjects.load(std::memory_order_relaxed); }

void Ref::trackLiveObjects(bool on) {
    Tracking& t = tracking();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.on.store(on, std::memory_order_relaxed);
    if (!on) t.objects.clear();
}

std::vector<Ref::LiveObject> Ref::trackedObjects() {
    Tracking& t = tracking();
    std::lock_guard<std::mutex> lock(t.mutex);
    std::vector<std::pair<uint64_t, const Ref*>> ordered;
    ordered.reserve(t.objects.size());
    for (const auto& [object, number] : t.objects) ordered.emplace_back(number, object);
    std::sort(ordered.begin(), ordered.end());
    std::vector<LiveObject> live;
    live.reserve(ordered.size());
    for (const auto& entry : ordered) live.push_back({entry.second, entry.first, readableType(typeid(*entry.second).name())});
    return live;
}

void Ref::retain() { referenceCount_.fetch_add(1, std::memory_order_relaxed); }

void Ref::release() {
    if (referenceCount_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::addObject(Ref* object) {
    std::lock_guard<std::mutex> lock(mutex_);
    objects_.push_back(object);
}

void AutoreleasePool::clear() {
    std::vector<Ref*> draining;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        draining.swap(objects_);
    }
    for (Ref* object : draining) object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

size_t AutoreleasePool::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return objects_.size();
}

}  // namespace engine
