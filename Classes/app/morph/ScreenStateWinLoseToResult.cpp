/*
 * Moves from the win/lose screen to the result screen. The hidden result view gets the left
 * player's panel and its positions first; the win/lose view then runs the transform, whose
 * callback shows the result and ends the state.
 */
#include "app/morph/ScreenStateWinLoseToResult.h"

#include "quizscreens/PlayerPanel.h"
#include "quizscreens/PlayersPanel.h"
#include "screens/root/AppScreen.h"
#include "app/root/AppScreenView.h"

namespace zv {

std::string ScreenStateWinLoseToResult::getId() const { return "WinLoseToResultState"; }

void ScreenStateWinLoseToResult::set() {}

void ScreenStateWinLoseToResult::show() {
    AppScreen* screen = getScreen();
    if (!screen) {
        shown();
        return;
    }
    AppScreenView& views = screen->getViews();
    QSResultScreenView& result = views.qsResultScreenView;
    result.setVisible(false);
    // The player's panel hands over its points as they stand.
    const PlayersPanel* from = views.qsWinLoseScreenView.getPlayersPanel();
    PlayerPanel* to = result.getLeftPlayerPanel();
    // Only the left panel is copied, and only when both sides exist; otherwise the morph goes on
    // without it.
    if (from && to) from->getLeftPlayerPanel()->copyTo(to);
    result.setPositions();
    auto finished = shownLater();
    views.qsWinLoseScreenView.transformFromWinLoseScreenToResultScreen([&result, finished](void*) {
        result.setVisible(true);
        finished();
    });
}

}  // namespace zv
