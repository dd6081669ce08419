#pragma once

#include "account/friends/FriendModel.h"
#include "core/flow/Callback.h"
#include "menus/homefeed/OngoingGameScrollViewItem.h"

namespace zv {

class CommonButton;
class Link;

// An invitation the player received: avatar, the server's text (the row
// grows by whole lines for it), "Accept" and a "Decline" link.
class FriendsScrollViewItemAccept : public OngoingGameScrollViewItem {
public:
    static FriendsScrollViewItemAccept* create();

    bool init() override;
    void setScrollView(ScrollView* view) override;
    void setEnable(bool enabled) override;
    void setGameModel(const GameModel& game) override;
    void onEnter() override;

    void setFriendModel(const FriendModel& record);
    void setText(const std::string& value);
    void setButtonsText(const std::string& acceptCaption, const std::string& declineText);
    void setAcceptListener(const Callback& listener);
    void setDeclineListener(const Callback& listener);

    engine::Label* getText() const { return text; }
    CommonButton* getButton() const { return button; }
    Link* getLink() const { return link; }
    float getMargin() const { return margin; }
    FriendModel* getFriendModel() { return &friendModel; }

protected:
    FriendsScrollViewItemAccept() = default;

private:
    // Grows the row by the text's lines past the first.
    void growForText();

    engine::Label* text = nullptr;
    CommonButton* button = nullptr;
    Link* link = nullptr;
    float margin = 0;
    FriendModel friendModel;
};

}  // namespace zv
