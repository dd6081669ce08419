/*
 * Passes the engine scroll view's movement events on to one delegate, if set, and lets callers
 * halt and restart the scrolled content. The delegate is a bare pointer, so it has to be cleared
 * with setDelegate(nullptr) before the delegate dies. With none set, the events are dropped.
 */
#include "ui/scroll/ScrollView.h"

#include "ui/scroll/ScrollViewDelegate.h"

#include "engine/base/Create.h"

#include <new>

namespace zv {

ScrollView* ScrollView::create() {
    auto* view = new (std::nothrow) ScrollView();
    return engine::finishCreate(view, view && view->init());
}

ScrollView* ScrollView::create(const engine::Size& viewSize, engine::Node* container) {
    auto* view = new (std::nothrow) ScrollView();
    return engine::finishCreate(view, view && view->initWithViewSize(viewSize, container));
}

// Goes one level deep: grandchildren are not reached by this loop. The sender is ignored.
void ScrollView::pause(engine::Ref*) {
    engine::Node* container = getContainer();
    if (!container) return;
    container->pause();
    for (engine::Node* child : container->getChildren()) child->pause();
}

void ScrollView::resume(engine::Ref*) {
    engine::Node* container = getContainer();
    if (!container) return;
    for (engine::Node* child : container->getChildren()) child->resume();
    container->resume();
}

void ScrollView::notifyScroll() {
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

void ScrollView::notifyZoom() {
    if (delegate_) delegate_->scrollViewDidZoom(this);
}

void ScrollView::movementStarted() {
    if (delegate_) delegate_->startMoving();
}

void ScrollView::movementEnded() {
    if (delegate_) delegate_->endMoving();
}

}  // namespace zv
