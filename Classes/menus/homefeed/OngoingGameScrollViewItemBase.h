#pragma once

#include "account/tips/Tip.h"
#include "game/games/GameModel.h"
#include "ui/scroll/TableScrollViewEmptyItem.h"

#include <string>

namespace zv {

class CommonButton;

// A row of the home feed: keeps its own copy of its game and its tip, whose
// addresses its buttons pass to their listeners.
class OngoingGameScrollViewItemBase : public TableScrollViewEmptyItem {
public:
    static constexpr int kFeedRow = 4;

    bool init() override { return TableScrollViewEmptyItem::init(); }
    int getType() override { return kFeedRow; }
    virtual void setGameModel(const GameModel& game) { gameModel = game; }
    virtual void setTip(const Tip& value) { tip = value; }

    GameModel* getGameModel() { return &gameModel; }
    Tip* getTip() { return &tip; }

protected:
    OngoingGameScrollViewItemBase() = default;
    // Wraps a row callback: nothing while the list refreshes or reloads.
    Callback guarded(const Callback& callback, void* argument);
    // The standard row button: k of the row's width, half its height, its
    // right edge 0.2 of the height from the row's right edge.
    CommonButton* addRowButton(float k, const std::string& caption);
    // Sets a row button's caption, its letters narrowed when needed so that
    // it stays on one line inside the button's picture.
    static void setCaption(CommonButton* button, const std::string& caption);

    GameModel gameModel;
    Tip tip;
};

}  // namespace zv
