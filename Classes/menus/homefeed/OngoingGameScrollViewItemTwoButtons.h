#pragma once

#include "account/friends/FriendModel.h"
#include "menus/homefeed/OngoingGameScrollViewItem.h"

namespace zv {

class CommonButton;
class Link;

// A game row with the opponent's text, a button on the right and a text
// link under the text.
class OngoingGameScrollViewItemTwoButtons : public OngoingGameScrollViewItem {
public:
    static OngoingGameScrollViewItemTwoButtons* create();

    bool init() override;
    void setScrollView(ScrollView* view) override;
    void setEnable(bool enabled) override;
    void setGameModel(const GameModel& game) override;

    void setButtonsText(const std::string& buttonCaption, const std::string& linkText);
    // The button's and the link's listeners: called with the row's game,
    // unless the list is busy.
    void setButton1Listener(const Callback& listener);
    void setButton2Listener(const Callback& listener);
    // Shows a friend record instead of a game.
    void setFriendModel(const FriendModel& value);
    void setText(const std::string& value);

    CommonButton* getButton() const { return button; }
    Link* getLink() const { return link; }
    engine::Label* getText() const { return text; }

protected:
    OngoingGameScrollViewItemTwoButtons() = default;

private:
    // Grows the row by one line per line past the first and moves the
    // avatar, the text and the button up with it.
    void growForText();
    void centreButton();

    engine::Label* text = nullptr;
    CommonButton* button = nullptr;
    Link* link = nullptr;
    float margin = 0;
    FriendModel friendModel;
};

}  // namespace zv
