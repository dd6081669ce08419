#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"

#include <algorithm>

namespace engine {
namespace {
std::atomic<long> liveObjects{0};
}

Ref::Ref() { liveObjects.fetch_add(1, std::memory_order_relaxed); }

Ref::~Ref() { liveObjects.fetch_sub(1, std::memory_order_relaxed); }

long Ref::liveCount() { return liveObjects.load(std::memory_order_relaxed); }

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
