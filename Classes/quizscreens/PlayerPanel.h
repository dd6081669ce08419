#pragma once

#include "core/flow/Callback.h"
#include "engine/base/Rect.h"
#include "engine/scene/Node.h"

#include <functional>
#include <string>

namespace engine {
class Label;
}  // namespace engine

namespace zv {

class AvatarFrame;
class FlipScore;
class PointLineGlow;

// One player during a quiz: the avatar in its frame with the level, the
// nickname and the score on three split-flap cards. Side 1 is the player at
// the left, side 2 the opponent at the right, each with a glowing line from
// the avatar to the answer chosen. The content size is the avatar frame's
// until setSize.
class PlayerPanel : public engine::Node {
public:
    // The nickname takes at most this percentage of the window width.
    static constexpr int kNicknameLimit = 47;

    static PlayerPanel* create(int side);
    void setOpacity(uint8_t opacity) override;
    using engine::Node::init;
    virtual bool init(int side);

    // Lays the panel out in that size.
    void setSize(const engine::Size& size);
    void setAvatar(const std::string& path);
    void setLevel(const std::string& text);
    void setNickname(const std::string& text) { fitLabel(text); }
    // Fitted, then faded in.
    void showNickname(const std::string& text);
    // Puts the text on the nickname label, shortened by whole characters and
    // ended with "..." when it is wider than the limit; an empty text keeps
    // the old one.
    void fitLabel(const std::string& text);
    void showScore(const std::string& text);
    void setScore(const std::string& text);
    void singleFlipScore(const std::string& text, const Callback& done);
    void setScoreVisible(bool visible);
    void showBorderGlow();

    // Where answer button i stands in world space (lower left corner and
    // size); the question screen's controller gives it.
    using AnswerButtonLookup = std::function<engine::Rect(int)>;
    void setAnswerButtonLookup(AnswerButtonLookup lookup) { answerButtonLookup = std::move(lookup); }
    // Clears the line, turns the border glow on and grows the line to answer i.
    void pointToAnswer(int i);
    // Grows the line to answer i, near this player's side of the button.
    void pointGlowLineToAnswer(int i);
    // Border glow off; the line withdraws, then `done`.
    void hidePointTo(const Callback& done);
    PointLineGlow* getAnswerLine() const { return answerLine; }

    AvatarFrame* getAvatarFrame() const { return avatarFrame; }
    FlipScore* getScore() const { return score; }
    engine::Label* getNicknameLabel() const { return nicknameLabel; }
    // The avatar frame's position in world space.
    engine::Vec2 getAvatarFrameGlobalPosition() const;
    // The other panel shows the same player, at once.
    void copyTo(PlayerPanel* other) const;
    int getSide() const { return side; }

    // Nickname and score shrink away; `done` once they have.
    void scaleDownFlipScoreAndNickname(const Callback& done);
    // The avatar frame flies to the world point while scaling; then `done`.
    void moveAndScaleAvatarFrame(const engine::Vec2& position, float scale, const Callback& done);

protected:
    PlayerPanel() = default;

private:
    int side = 1;
    engine::Label* nicknameLabel = nullptr;
    AvatarFrame* avatarFrame = nullptr;
    FlipScore* score = nullptr;
    PointLineGlow* answerLine = nullptr;
    AnswerButtonLookup answerButtonLookup;
};

}  // namespace zv
