#pragma once

namespace zv {

class ScrollView;

// Told of a scroll view's offset and zoom changes and of the start and end
// of each movement; everything does nothing by default.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    // The container's offset changed (or an animated scroll ended or was cut).
    virtual void scrollViewDidScroll(ScrollView* view) { (void)view; }
    // The zoom scale is about to be applied.
    virtual void scrollViewDidZoom(ScrollView* view) { (void)view; }
    // A first finger went down on the view.
    virtual void startMoving() {}
    // The movement has come to rest.
    virtual void endMoving() {}
};

}  // namespace zv
