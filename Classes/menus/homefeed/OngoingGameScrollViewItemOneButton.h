#pragma once

#include "menus/homefeed/OngoingGameScrollViewItem.h"

namespace zv {

class CommonButton;

// A game row with the opponent's text and one button on the right.
class OngoingGameScrollViewItemOneButton : public OngoingGameScrollViewItem {
public:
    static OngoingGameScrollViewItemOneButton* create();

    bool init() override;
    void setScrollView(ScrollView* view) override;
    void setEnable(bool enabled) override;
    void setGameModel(const GameModel& game) override;

    void setButtonText(const std::string& text);
    // Called with the row's game on a release, unless the list is busy.
    void setButtonListener(const Callback& listener);

    CommonButton* getButton() const { return button; }
    engine::Label* getText() const { return text; }

protected:
    OngoingGameScrollViewItemOneButton() = default;

private:
    engine::Label* text = nullptr;
    CommonButton* button = nullptr;
};

}  // namespace zv
