#pragma once

#include <string>

namespace engine {

// A node that takes the values of a Tween action for a named property.
class TweenTarget {
public:
    virtual ~TweenTarget() = default;
    virtual void updateTweenAction(float value, const std::string& key) = 0;
};

}  // namespace engine
