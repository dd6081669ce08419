#pragma once

#include "menus/homefeed/OngoingGameScrollViewItem.h"

namespace zv {

// A game row with the opponent's text and no button (waiting for the friend).
class OngoingGameScrollViewItemWithoutButton : public OngoingGameScrollViewItem {
public:
    static OngoingGameScrollViewItemWithoutButton* create();

    bool init() override;
    void setGameModel(const GameModel& game) override;

    engine::Label* getText() const { return text; }

protected:
    OngoingGameScrollViewItemWithoutButton() = default;

private:
    engine::Label* text = nullptr;
};

}  // namespace zv
