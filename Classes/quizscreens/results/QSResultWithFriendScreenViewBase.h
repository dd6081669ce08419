#pragma once

#include "core/flow/Callback.h"
#include "screens/framework/ScreenView.h"

#include <string>

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace zv {

class AvatarFrame;
class CommonButton;
class FlipScore;

// What the two result views of a game with a friend share: both players'
// nicknames and avatars, the verdict line and the "Play Again" button in a
// holder that scales in. Both answer the id "QSResultWithFriendScreen". The
// getters are null while the widgets are not built.
class QSResultWithFriendScreenViewBase : public ScreenView {
public:
    std::string getId() const override;

    // The verdict, faded in over 1 s.
    void showResultText(const std::string& text);
    // The button's holder scales to 1, then `cb` (when set); at once
    // without built widgets.
    void showPlayAgain(const Callback& cb);

    // Whether this view's own widgets are built and still listed.
    bool hasWidgets() const;

    engine::Label* getLeftNickname() const { return leftNickname; }
    AvatarFrame* getLeftAvatar() const { return leftAvatar; }
    engine::Label* getRightNickname() const { return rightNickname; }
    AvatarFrame* getRightAvatar() const { return rightAvatar; }
    CommonButton* getPlayAgainButton() const { return playAgainButton; }
    engine::Node* getPlayAgainHolder() const { return playAgainHolder; }
    engine::Label* getResultLabel() const { return resultLabel; }

protected:
    // The number of widgets the view registers.
    virtual size_t widgetCount() const = 0;

    // Builds the shared widgets; false when one cannot be had.
    bool buildCommonWidgets();
    void forgetCommonWidgets();
    // A counter of the result screens scaled to `height`.
    static FlipScore* makeScore(int cards, float height);
    // A label of the 170 text font.
    static engine::Label* makeTextLabel(const std::string& text);
    // The verdict's line: the header line less the height of " ".
    float resultLineY() const;
    float nicknameLineHeight() const;
    float avatarHeight() const;

    engine::Label* leftNickname = nullptr;
    AvatarFrame* leftAvatar = nullptr;
    engine::Label* rightNickname = nullptr;
    AvatarFrame* rightAvatar = nullptr;
    CommonButton* playAgainButton = nullptr;
    engine::Node* playAgainHolder = nullptr;
    engine::Label* resultLabel = nullptr;
    float buttonScaleX = 1;
    float buttonScaleY = 1;
};

}  // namespace zv
