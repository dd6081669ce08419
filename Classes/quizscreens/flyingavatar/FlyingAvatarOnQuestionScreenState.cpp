/*
 * Brings the flying avatar to the right player's avatar on the question screen, either at once
 * with set() or as an animated flight with show(). Both call init() first, which measures the
 * target's place and scale in the root screen's space. After the flight, the panel's own avatar is
 * made visible again and the state is reported as shown.
 */
#include "quizscreens/flyingavatar/FlyingAvatarOnQuestionScreenState.h"

#include "core/log/ZVLog.h"
#include "engine/actions/instant/Call.h"
#include "engine/actions/Ease.h"
#include "engine/actions/interval/MoveBy.h"
#include "engine/base/Ref.h"
#include "engine/actions/interval/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "quizscreens/PlayerPanel.h"
#include "quizscreens/PlayersPanel.h"
#include "quizscreens/QSQuestionScreenView.h"
#include "screens/root/AppScreen.h"
#include "quizscreens/flyingavatar/FlyingAvatarAddState.h"
#include "quizscreens/flyingavatar/FlyingAvatarView.h"
#include "ui/AvatarFrame.h"

namespace zv {
namespace {

PlayersPanel* playersPanelOf(AppScreen* screen) {
    return screen ? screen->getScreenSet().get<QSQuestionScreenView>().getPlayersPanel() : nullptr;
}

engine::FiniteTimeAction* eased(engine::Easing easing, engine::IntervalAction* action) {
    return engine::Ease::create(easing, action);
}

}  // namespace

std::string FlyingAvatarOnQuestionScreenState::getId() const { return "FlyingAvatarOnQuestionScreenState"; }

bool FlyingAvatarOnQuestionScreenState::init() {
    PlayersPanel* panel = playersPanelOf(getScreen());
    if (!panel) {
        ZV_LOG("--- flying avatar: no players panel on the question screen");
        return false;
    }
    PlayerPanel* right = panel->getRightPlayerPanel();
    targetPosition = getScreen()->convertToNodeSpace(right->getAvatarFrameGlobalPosition());
    // The scales of the panel, the player's part and the frame multiply down the tree: 0.9, 1.0
    // and 0.5 give 0.45.
    targetScale = panel->getScale() * right->getScale() * right->getAvatarFrame()->getScale();
    return true;
}

void FlyingAvatarOnQuestionScreenState::set() {
    FlyingAvatarView* view = flyingAvatarViewOf(*this);
    AvatarFrame* flying = view ? view->getAvatarFrame() : nullptr;
    if (!flying || !init()) return;
    AvatarFrame* target = playersPanelOf(getScreen())->getRightPlayerPanel()->getAvatarFrame();
    // Picture and level go from the panel to the flying avatar here; show() copies them the other
    // way, since there the panel takes over what has flown in.
    flying->setAvatar(target->getAvatar());
    flying->setLevel(target->getLevel());
    flying->setPosition(targetPosition);
    flying->setScale(targetScale);
    target->setOpacityOfFrame(0);
}

void FlyingAvatarOnQuestionScreenState::show() {
    FlyingAvatarView* view = flyingAvatarViewOf(*this);
    AvatarFrame* flying = view ? view->getAvatarFrame() : nullptr;
    if (!flying || !init()) {
        // Nothing to fly; the transition goes on.
        shown();
        return;
    }
    const float d = kFlightShowTimes * showTime();
    // Held by the flight, so a question screen taken away meanwhile
    // leaves nothing dangling.
    engine::RefPtr<AvatarFrame> target(playersPanelOf(getScreen())->getRightPlayerPanel()->getAvatarFrame());
    target->setAvatar(flying->getAvatar());
    target->setLevel(flying->getLevel());
    target->setVisible(false);

    const engine::Vec2 from = flying->getPosition();
    const float scale = flying->getScale();
    // Covers 70 percent of the way to the target scale during the move: from 1.5 to a target of
    // 1.0 it reaches 0.45 + 0.7 = 1.15. The sequence below does the rest once the move is over.
    flying->runAction(eased(engine::Easing::QuadraticOut, engine::ScaleTo::create(d, 0.3f * scale + 0.7f * targetScale)));
    // Across and up run as two relative moves at the same time, each leaving the other axis alone.
    // Their different easings bend the path into a curve.
    flying->runAction(
        eased(engine::Easing::QuarticOut, engine::MoveBy::create(d, engine::Vec2(targetPosition.x - from.x, 0))));
    const std::function<void()> done = shownLater();
    // Two steps of d each, so with a show time of 1 second the panel takes over after about 3.6
    // seconds.
    flying->runAction(engine::Sequence::create(
        eased(engine::Easing::QuadraticOut, engine::MoveBy::create(d, engine::Vec2(0, targetPosition.y - from.y))),
        eased(engine::Easing::QuadraticOut, engine::ScaleTo::create(d, targetScale)),
        engine::Call::create([target, done] {
            target->setVisible(true);
            done();
        })));
}

}  // namespace zv
