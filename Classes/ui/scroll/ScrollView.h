#pragma once

#include "engine/scroll/ScrollView.h"

namespace zv {

class ScrollViewDelegate;

// The game's scrolling viewport: the engine's scroll view (threshold,
// fling, bounce, zoom, scissor clipping) telling one delegate of its
// scrolls and zooms and of when a movement starts and comes to rest. The
// pull-to-refresh list runs on those two events.
class ScrollView : public engine::ScrollView {
public:
    static ScrollView* create();
    static ScrollView* create(const engine::Size& viewSize, engine::Node* container = nullptr);

    // Not owned.
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }

    // The container, then each of its children; resume in the other order.
    using engine::ScrollView::pause;
    using engine::ScrollView::resume;
    void pause(engine::Ref* sender);
    void resume(engine::Ref* sender);

protected:
    ScrollView() = default;

    void notifyScroll() override;
    void notifyZoom() override;
    void movementStarted() override;
    void movementEnded() override;

private:
    ScrollViewDelegate* delegate_ = nullptr;
};

}  // namespace zv
