/*
 * Joins the friend result screen's view to its controller: init takes the view and wires the
 * play-again button, the player setters fill one side each, and deinit lets the view go. The
 * setters reach the view through widgets(), which logs the operation and gives null while the
 * widgets are not built, so an early or late call changes nothing.
 */
#include "quizscreens/results/QSResultWithFriendScreenCtrlBase.h"

#include "account/friends/FriendModel.h"
#include "account/profile/Profile.h"
#include "core/log/ZVLog.h"
#include "quizscreens/results/QSResultWithFriendScreenViewBase.h"
#include "ui/AvatarFrame.h"
#include "ui/CommonButton.h"

#include "engine/text/Label.h"

namespace zv {

void QSResultWithFriendScreenCtrlBase::init(ScreenView* screenView) {
    // A view of another type becomes null here and is logged below; the base init still receives
    // the original pointer.
    view = dynamic_cast<QSResultWithFriendScreenViewBase*>(screenView);
    if (view && view->hasWidgets())
        view->getPlayAgainButton()->setButtonUpListener([this](engine::Ref*) { onPlayAgain(); });
    else
        ZV_LOG("--- friend result: init without the screen's widgets");
    ScreenCtrl::init(screenView);
}

void QSResultWithFriendScreenCtrlBase::deinit() {
    // Later calls then take the path without a view instead of reaching a closed screen.
    view = nullptr;
    ScreenCtrl::deinit();
}

void QSResultWithFriendScreenCtrlBase::setEnabled(bool) {}

QSResultWithFriendScreenViewBase* QSResultWithFriendScreenCtrlBase::widgets(const char* operation) const {
    if (view && view->hasWidgets()) return view;
    ZV_LOG("--- friend result %s: the screen's widgets are not built", operation);
    return nullptr;
}

void QSResultWithFriendScreenCtrlBase::setLeftPlayer(const Profile& player) {
    setPlayer(true, player.getNickname(), player.getAvatar(), player.getLevelStr());
}

void QSResultWithFriendScreenCtrlBase::setRightPlayer(const FriendModel& opponent) {
    setPlayer(false, opponent.getNickname(), opponent.getAvatar(), opponent.getLevelStr());
}

// Both sides share this path, so a change to how a player is shown applies to the two alike.
void QSResultWithFriendScreenCtrlBase::setPlayer(bool left, const std::string& nickname, const std::string& avatar,
                                                 const std::string& level) {
    QSResultWithFriendScreenViewBase* v = widgets(left ? "setLeftPlayer" : "setRightPlayer");
    if (!v) return;
    (left ? v->getLeftNickname() : v->getRightNickname())->setString(nickname);
    AvatarFrame* frame = left ? v->getLeftAvatar() : v->getRightAvatar();
    frame->setAvatar(avatar);
    frame->setLevel(level);
}

void QSResultWithFriendScreenCtrlBase::showPlayAgain(const Callback& cb) {
    // Only the view itself is needed here, not its widgets. Without one the callback is called at
    // once, so its caller is not left waiting.
    if (view) {
        view->showPlayAgain(cb);
        return;
    }
    ZV_LOG("--- friend result showPlayAgain: no view");
    if (cb) cb(nullptr);
}

void QSResultWithFriendScreenCtrlBase::onPlayAgain() {
    // With no listener set, a press does nothing.
    if (playAgainListener) playAgainListener(nullptr);
}

}  // namespace zv
