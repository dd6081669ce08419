#pragma once

#include "screens/framework/ScreenView.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace zv {

class AvatarFrame;
class CommonButton;
class FlipScore;
class OngoingGamesScrollView;

// The home screen: the player's avatar and nickname, the total points, the
// feed of ongoing games and tips, and the two play buttons. Addressed as
// "HomeScreenState". Widgets, in registration order: nickname, avatar
// frame, "Total Points" caption, counter, feed, main-button holder,
// "Play a Friend" holder.
class HomeScreenView : public ScreenView {
public:
    std::string getId() const override;
    void initWidgets() override;

    float getAvatarScale() const { return avatarScale; }
    AvatarFrame* getAvatarFrame() const { return avatarFrame; }
    FlipScore* getTotalPointsScore() const { return totalPointsScore; }
    engine::Label* getNicknameLabel() const { return nicknameLabel; }
    engine::Label* getTotalPointsLabel() const { return totalPointsLabel; }
    CommonButton* getPlayButton() const { return playButton; }
    CommonButton* getPlayAFriendButton() const { return playAFriendButton; }
    OngoingGamesScrollView* getGamesScrollView() const { return gamesScrollView; }

private:
    // A plain node the button's drawn size, centred on the button.
    static engine::Node* holderFor(CommonButton* button);
    void addTouchGuards(float visibleWidthOfRows, float feedHeight, float yFeed);

    float avatarScale = 1;
    AvatarFrame* avatarFrame = nullptr;
    FlipScore* totalPointsScore = nullptr;
    engine::Label* nicknameLabel = nullptr;
    engine::Label* totalPointsLabel = nullptr;
    CommonButton* playButton = nullptr;
    CommonButton* playAFriendButton = nullptr;
    OngoingGamesScrollView* gamesScrollView = nullptr;
};

}  // namespace zv
