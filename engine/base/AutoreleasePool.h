#pragma once

#include <mutex>
#include <vector>

namespace engine {

class Ref;

// Holds the references handed over by Ref::autorelease() until the end of
// the frame. An object autoreleased while the pool drains waits for the
// next drain.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    void addObject(Ref* object);
    // Releases every object handed over so far.
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const;

private:
    mutable std::mutex mutex_;
    std::vector<Ref*> objects_;
};

}  // namespace engine
