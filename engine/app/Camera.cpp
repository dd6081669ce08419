/*
 * Provides one shared camera and a hit test that carries a screen point into world space, then
 * node space, before checking the rectangle.
 */
#include "engine/app/Camera.h"

namespace engine {

const Camera* Camera::getDefaultCamera() {
    static const Camera camera;
    return &camera;
}

bool Camera::isScreenPointInRect(const Vec2& screenPoint, const Camera* camera, const AffineTransform& worldToNode,
                                 const Rect& rect, Vec2* local) {
    if (!camera) camera = getDefaultCamera();
    const Vec2 point = worldToNode.apply(camera->screenToWorld(screenPoint));
    // Written on a miss as well.
    if (local) *local = point;
    return rect.containsPoint(point);
}

}  // namespace engine
