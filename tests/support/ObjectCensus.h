#pragma once

#include "engine/base/Ref.h"

#include <string>
#include <vector>

namespace testing_support {

// The engine objects alive at one moment, so that a later check can name
// what a test left alive and what of an earlier test it released. Taking
// the first census turns the engine's object tracking on for the process;
// objects made before that are counted but cannot be named.
class ObjectCensus {
public:
    ObjectCensus();

    // Empty while the same objects live as when the census was taken;
    // otherwise the count then and now, the objects made since that are
    // still alive and those alive then that are gone, by type.
    std::string changes() const;
    long count() const { return count_; }

private:
    long count_;
    std::vector<engine::Ref::LiveObject> objects_;
};

}  // namespace testing_support
