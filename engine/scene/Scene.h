#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of a displayed tree. Its content size is the visible size; its
// position places its origin (it ignores its anchor for position).
class Scene : public Node {
public:
    ENGINE_CREATE_FUNC(Scene)
    bool init() override;

protected:
    Scene() = default;
};

}  // namespace engine
