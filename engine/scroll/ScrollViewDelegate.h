#pragma once

namespace engine {

class ScrollView;

// Told of a scroll view's offset and zoom changes; both do nothing by default.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    // The container's offset changed (or an animated scroll ended or was cut).
    virtual void scrollViewDidScroll(ScrollView* view) { (void)view; }
    // The zoom scale is about to be applied.
    virtual void scrollViewDidZoom(ScrollView* view) { (void)view; }
};

}  // namespace engine
