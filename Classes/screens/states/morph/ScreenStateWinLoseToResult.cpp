/*
 * Morphs the win/lose view into the result view, which is made visible only when the morph calls
 * back, just before the state reports shown.
 */
#include "screens/states/morph/ScreenStateWinLoseToResult.h"

#include "screens/root/AppScreen.h"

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
    // Hidden before it is placed, so the move to its main positions is not seen.
    result.setVisible(false);
    result.setPositions();
    auto finished = shownLater();
    // The callback holds a reference to the result view, so the root screen's views must outlive
    // the morph.
    views.qsWinLoseScreenView.transformFromWinLoseScreenToResultScreen([&result, finished](void*) {
        result.setVisible(true);
        finished();
    });
}

}  // namespace zv
