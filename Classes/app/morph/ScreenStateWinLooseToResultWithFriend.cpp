#include "app/morph/ScreenStateWinLooseToResultWithFriend.h"

#include "core/log/ZVLog.h"
#include "quizscreens/PlayersPanel.h"
#include "screens/root/AppScreen.h"
#include "app/root/AppScreenView.h"

#include <vector>

namespace zv {
namespace {

// Where the one-round result view registers its two avatar frames.
constexpr size_t kLeftAvatar = 5;
constexpr size_t kRightAvatar = 8;

}  // namespace

std::string ScreenStateWinLooseToResultWithFriend::getId() const {
    return "ScreenStateQuestionToResultWithFriendState";
}

void ScreenStateWinLooseToResultWithFriend::set() {}

void ScreenStateWinLooseToResultWithFriend::show() {
    AppScreen* screen = getScreen();
    if (!screen) {
        shown();
        return;
    }
    AppScreenView& views = screen->getViews();
    const ScreenViewTool& target = views.qsResultWithFriendScreenOneRoundView.getScreenWidgets();
    const std::vector<engine::Vec2>& positions = target.getPositions();
    const std::vector<float>& scales = target.getScales();
    engine::Vec2 left;
    engine::Vec2 right;
    float leftScale = 1.0f;
    float rightScale = 1.0f;
    if (positions.size() > kRightAvatar && scales.size() > kRightAvatar) {
        left = positions[kLeftAvatar];
        right = positions[kRightAvatar];
        leftScale = scales[kLeftAvatar];
        rightScale = scales[kRightAvatar];
    } else {
        // The avatars then fly to the origin at their own size instead of
        // reading past the lists.
        ZV_LOG("--- result with friend has %zu positions and %zu scales; avatar frames not registered",
               positions.size(), scales.size());
    }
    // The avatars fly over every other widget.
    if (PlayersPanel* strip = views.qsWinLoseScreenView.getPlayersPanel()) {
        strip->setLocalZOrder(10);
        strip->setGlobalZOrder(10.0f);
    }
    auto finished = shownLater();
    views.qsWinLoseScreenView.transformFromWinLoseScreenToResultWithFriendScreen(
        left, right, leftScale, rightScale, [finished](void*) { finished(); });
}

}  // namespace zv
