/*
 * Fits a design resolution to a frame and keeps the resulting scales, viewport and visible area.
 * Changes of frame size or design go through updateDesignResolution, which recomputes the fit from
 * frame size, policy and requested design, then notifies the director if this view is the attached
 * one. Scissor changes reach the renderer on the same condition; a detached view just stores them.
 * The context attributes are process-wide and guarded by a mutex.
 */
#include "engine/app/GLView.h"

#include "engine/app/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <mutex>

namespace engine {
namespace {
std::mutex attrsMutex;
GLContextAttrs contextAttrs;
}  // namespace

GLView* GLView::create(const std::string& viewName) {
    return createWithRect(viewName, Rect(0, 0, 960, 640));
}

GLView* GLView::createWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor) {
    GLView* view = new GLView();
    view->viewName_ = viewName;
    view->setFrameZoomFactor(frameZoomFactor);
    // The rect's origin is not used; its size alone reaches the view.
    view->setFrameSize(rect.size.width, rect.size.height);
    // The caller owns no reference: unless something retains the view, it goes when the
    // autorelease pool drains.
    view->autorelease();
    return view;
}

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) {
    std::lock_guard<std::mutex> lock(attrsMutex);
    contextAttrs = attrs;
}

GLContextAttrs GLView::getGLContextAttrs() {
    std::lock_guard<std::mutex> lock(attrsMutex);
    return contextAttrs;
}

void GLView::setFrameSize(float width, float height) {
    frameSize_ = Size(std::max(0.0f, width), std::max(0.0f, height));
    safeArea_ = Rect(Vec2(), frameSize_);
    updateDesignResolution();
}

void GLView::setFrameZoomFactor(float zoom) {
    if (zoom > 0) frameZoom_ = zoom;
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // The negated test refuses NaN too. A refused call leaves the previous policy and fit in
    // force.
    if (policy != ResolutionPolicy::UNKNOWN && !(width > 0 && height > 0)) {
        engine::log("GLView: design resolution %gx%g refused", static_cast<double>(width),
                    static_cast<double>(height));
        return;
    }
    policy_ = policy;
    requestedDesignSize_ = policy == ResolutionPolicy::UNKNOWN ? Size() : Size(width, height);
    updateDesignResolution();
}

void GLView::updateDesignResolution() {
    computeDesignResolution();
    Director* director = Director::getInstance();
    if (director->getOpenGLView() == this) director->updateFromOpenGLView();
}

void GLView::computeDesignResolution() {
    const float fw = frameSize_.width;
    const float fh = frameSize_.height;
    // Without a usable frame the scales stay at 1, since zero scales would end up as divisors
    // below.
    if (policy_ == ResolutionPolicy::UNKNOWN || fw <= 0 || fh <= 0) {
        designSize_ = policy_ == ResolutionPolicy::UNKNOWN ? frameSize_ : requestedDesignSize_;
        scaleX_ = scaleY_ = 1.0f;
        visibleSize_ = policy_ == ResolutionPolicy::UNKNOWN ? frameSize_ : requestedDesignSize_;
        visibleOrigin_ = Vec2();
        viewPort_ = Rect(Vec2(), frameSize_);
        return;
    }
    float dw = requestedDesignSize_.width;
    float dh = requestedDesignSize_.height;
    float sx = fw / dw;
    float sy = fh / dh;
    // For a 1000x500 frame and a 400x250 design the scales start at 2.5 and 2. SHOW_ALL takes 2
    // and NO_BORDER 2.5; FIXED_HEIGHT keeps 2 and widens the design to 500, FIXED_WIDTH keeps 2.5
    // and lowers it to 200.
    switch (policy_) {
    case ResolutionPolicy::EXACT_FIT: break;
    case ResolutionPolicy::SHOW_ALL: sx = sy = std::min(sx, sy); break;
    case ResolutionPolicy::NO_BORDER: sx = sy = std::max(sx, sy); break;
    case ResolutionPolicy::FIXED_HEIGHT:
        sx = sy;
        dw = fw / sx;
        break;
    case ResolutionPolicy::FIXED_WIDTH:
        sy = sx;
        dh = fh / sy;
        break;
    case ResolutionPolicy::UNKNOWN: break;
    }
    designSize_ = Size(dw, dh);
    scaleX_ = sx;
    scaleY_ = sy;
    const float viewWidth = dw * sx;
    const float viewHeight = dh * sy;
    const bool fillsFrame = policy_ == ResolutionPolicy::EXACT_FIT || policy_ == ResolutionPolicy::FIXED_HEIGHT ||
                            policy_ == ResolutionPolicy::FIXED_WIDTH;
    // With those numbers SHOW_ALL lands at x 100 as 800x500, NO_BORDER at y -62.5 as 1000x625.
    viewPort_ = fillsFrame ? Rect(Vec2(), frameSize_)
                           : Rect((fw - viewWidth) / 2, (fh - viewHeight) / 2, viewWidth, viewHeight);
    if (policy_ == ResolutionPolicy::NO_BORDER) {
        // Continuing the example, 400x200 stays visible from (0, 25): 25 design units are cropped
        // at each end.
        visibleSize_ = Size(fw / sx, fh / sy);
        visibleOrigin_ = Vec2((dw - visibleSize_.width) / 2, (dh - visibleSize_.height) / 2);
    } else {
        visibleSize_ = designSize_;
        visibleOrigin_ = Vec2();
    }
}

void GLView::setScissorEnabled(bool enabled) {
    scissorEnabled_ = enabled;
    recordScissor();
}

void GLView::setScissorInPoints(float x, float y, float width, float height) {
    scissorRect_ = Rect(x, y, width, height);
    recordScissor();
}

void GLView::recordScissor() const {
    Director* director = Director::getInstance();
    if (director->getOpenGLView() != this) return;
    if (Renderer* renderer = director->getRenderer()) renderer->recordScissor(scissorEnabled_, scissorRect_);
}

}  // namespace engine
