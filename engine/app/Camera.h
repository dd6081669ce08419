#pragma once

#include "engine/base/AffineTransform.h"
#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"

namespace engine {

// The view through which the scene is seen. The engine draws in 2D with one
// camera whose screen points are design coordinates, so mapping a screen
// point into the world is the identity; hit tests take the camera all the
// same, so that touch handling reads as it would with several.
class Camera {
public:
    static const Camera* getDefaultCamera();
    // The camera of the current visit or touch; the default one.
    static const Camera* getVisitingCamera() { return getDefaultCamera(); }

    // The world point under a screen point.
    Vec2 screenToWorld(const Vec2& screenPoint) const { return screenPoint; }

    // Whether the screen point falls in `rect` of a node whose world-to-node
    // transform is given; `local` (when not null) receives the point in the
    // node's space. A null camera means the default one.
    static bool isScreenPointInRect(const Vec2& screenPoint, const Camera* camera,
                                    const AffineTransform& worldToNode, const Rect& rect, Vec2* local);

private:
    Camera() = default;
};

}  // namespace engine
