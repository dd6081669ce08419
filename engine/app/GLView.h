#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"

#include <string>

namespace engine {

// How a design resolution is fitted to the frame.
enum class ResolutionPolicy {
    EXACT_FIT,     // width and height scaled separately to fill the frame; all of the design shows
    NO_BORDER,     // one scale, the larger: fills the frame, crops the design
    SHOW_ALL,      // one scale, the smaller: all of the design shows, with borders
    FIXED_HEIGHT,  // the design height fills the frame; the design width follows the frame
    FIXED_WIDTH,   // the design width fills the frame; the design height follows the frame
    UNKNOWN,       // no design resolution: design coordinates are frame pixels
};

// The GL context a game asks for before its view is made.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    int multisamplingCount = 0;
};

enum class Projection { TWO_D, THREE_D };

// The view the game draws into: the frame (the window or screen, in
// pixels), its safe area (in frame pixels), and the design resolution with
// its policy, from which the visible size and origin (design coordinates)
// and the scales follow. The director's view (Director::setOpenGLView)
// hands every change of the visible size and origin on to the director.
class GLView : public Ref {
public:
    static GLView* create(const std::string& viewName);
    static GLView* createWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor = 1.0f);

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    const std::string& getViewName() const { return viewName_; }

    // Also resets the safe area to the whole frame and fits the design again.
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frameSize_; }
    void setSafeAreaRect(const Rect& rect) { safeArea_ = rect; }
    const Rect& getSafeAreaRect() const { return safeArea_; }
    void setFrameZoomFactor(float zoom);
    float getFrameZoomFactor() const { return frameZoom_; }

    // A width or height of 0 or less is refused with a log line; UNKNOWN
    // removes the design resolution.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }

    Size getVisibleSize() const { return visibleSize_; }
    Vec2 getVisibleOrigin() const { return visibleOrigin_; }
    Rect getVisibleRect() const { return Rect(visibleOrigin_, visibleSize_); }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Where the design area lands in the frame, in pixels.
    const Rect& getViewPortRect() const { return viewPort_; }

    void setProjection(Projection projection) { projection_ = projection; }
    Projection getProjection() const { return projection_; }
    // A stereo (VR) view; this engine has none.
    bool isVR() const { return false; }

    // The scissor test that custom draw commands set while the frame is
    // drawn, with its rectangle in points (design coordinates). Off at
    // first. Each change of the director's view is recorded in the frame's
    // draw commands, in order.
    void setScissorEnabled(bool enabled);
    bool isScissorEnabled() const { return scissorEnabled_; }
    void setScissorInPoints(float x, float y, float width, float height);
    const Rect& getScissorRect() const { return scissorRect_; }

protected:
    GLView() = default;

private:
    // Recomputes the fit and tells the director when this is its view.
    void updateDesignResolution();
    void computeDesignResolution();
    void recordScissor() const;

    std::string viewName_;
    Size frameSize_;
    Rect safeArea_;
    float frameZoom_ = 1.0f;
    Size requestedDesignSize_;
    Size designSize_;
    ResolutionPolicy policy_ = ResolutionPolicy::UNKNOWN;
    Size visibleSize_;
    Vec2 visibleOrigin_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    Rect viewPort_;
    Projection projection_ = Projection::THREE_D;
    bool scissorEnabled_ = false;
    Rect scissorRect_;
};

}  // namespace engine
