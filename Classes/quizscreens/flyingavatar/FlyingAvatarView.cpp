/*
 * Builds the avatar frame for a flight and keeps it in a tool.
 */
#include "quizscreens/flyingavatar/FlyingAvatarView.h"

#include "ui/AvatarFrame.h"

namespace zv {

void FlyingAvatarView::initView() {
    for (engine::Node* node : tool.getNodes()) {
        node->stopAllActions();
        node->removeFromParentAndCleanup(true);
    }
    tool.clear();
    frame = AvatarFrame::create("user-border-wood.png");
    if (!frame) return;
    frame->setAvatar("empty.png");
    frame->setNickname("");
    frame->setLevel("");
    frame->setLocalZOrder(kZOrder);
    tool.addNode(frame);
}

// Clearing the tool does not reset the frame pointer, so the tool's node list decides whether the
// pointer may be used.
AvatarFrame* FlyingAvatarView::getAvatarFrame() const { return tool.getNodes().empty() ? nullptr : frame; }

}  // namespace zv
