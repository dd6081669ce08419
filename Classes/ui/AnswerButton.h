#pragma once

#include "api/ImagesProtector.h"
#include "engine/actions/FiniteTimeAction.h"
#include "engine/scene/Node.h"
#include "engine/base/Ref.h"
#include "ui/AnswerButtonData.h"

#include <functional>
#include <string>

namespace zv {

class AudioController;
class FadableImage;
class FontConfigTTF;
class ImageButton;
class ImageButtonMenu;
class LabelRichTTF;

// The rounded button a quiz answer is shown on: an image button, the answer
// text and a pair of fading markers for each player (left for player 1,
// right for player 2) that tell whether the player chose this answer and
// whether it was right. Every press plays the click sound before the press
// listener; a release calls the release listener. The standard text button
// derives from it. Main thread only.
class AnswerButton : public engine::Node {
public:
    using Listener = std::function<void(engine::Ref*)>;

    // Marker kinds: nothing, chosen, wrong, right.
    enum Marker { kNoMarker = 1, kChosen = 2, kWrong = 3, kRight = 4 };

    // The answer skin.
    static AnswerButton* create();
    bool init() override;
    // Builds the button from three sprite frames already in the cache.
    virtual bool init(const std::string& normal, const std::string& pressed, const std::string& disabled);
    virtual void setEnabled(bool enabled);
    virtual bool isEnabled() const;
    // The image button and the answer text; the markers keep theirs.
    void setVisible(bool visible) override;
    // The image button's opacity only.
    void setOpacity(uint8_t opacity) override;

    void setButtonUpListener(const Listener& listener) { buttonUpListener = listener; }
    void setButtonDownListener(const Listener& listener) { buttonDownListener = listener; }

    // A new answer in the plain answer font, faded in.
    void showAnswer(const std::string& text);
    // The text at once; font and colour stay.
    void setAnswer(const std::string& text);
    void hideAnswer();
    void fadeHalfAnswer();
    void accentAnswer(bool accent);

    void showPlayer1Marker(int kind);
    void showPlayer2Marker(int kind);
    int getPlayer1Marker() const { return player1Marker; }
    int getPlayer2Marker() const { return player2Marker; }
    void hidePlayersMarkers();
    void clearPlayersMarkers();

    void setTouchEnabled(bool enabled) { setEnabled(enabled); }

    void setLettersScale(float scale);
    void setLettersScale(float x, float y);
    float getLettersScale() const { return lettersScale; }
    float getLettersScaleX() const { return lettersScaleX; }
    float getLettersScaleY() const { return lettersScaleY; }
    // Takes effect at the next scale, text or tune.
    void setLettersTuneScale(float tune) { lettersTuneScale = tune; }
    float getLettersTuneScale() const { return lettersTuneScale; }
    void tuneAnsLabelLettersScale();
    float getLettersHeight() const;
    void setAnswerLabelScale(float scale);
    void setAnswerLabelWidth(float width);
    float getAnswerLabelWidth() const;
    float getAnswerTextWidth(const std::string& text) const;

    void setData(const AnswerButtonData& value) { data = value; }
    AnswerButtonData& getData() { return data; }
    void setFont(const FontConfigTTF& font);
    void setScrollView(engine::Node* scrollView);
    void setTouchArea(const engine::Size& size);

    ImageButton* getImageButton() const { return imageButton; }
    LabelRichTTF* getAnswerLabel() const { return answerLabel; }
    FadableImage* getMarker(int player, bool inner) const;

protected:
    AnswerButton() = default;
    ~AnswerButton() override;

    ImagesProtector imagesProtector;

private:
    void showMarker(int player, int kind);
    void applyLettersScale();
    FadableImage* makeMarker(const std::string& image);

    int player1Marker = kNoMarker;
    int player2Marker = kNoMarker;
    float lettersScale = 1;
    float lettersScaleX = 1;
    float lettersScaleY = 1;
    float lettersTuneScale = 1;
    AnswerButtonData data;
    ImageButton* imageButton = nullptr;
    ImageButtonMenu* menu = nullptr;
    LabelRichTTF* answerLabel = nullptr;
    FadableImage* player1Outer = nullptr;
    FadableImage* player2Outer = nullptr;
    FadableImage* player1Inner = nullptr;
    FadableImage* player2Inner = nullptr;
    engine::RefPtr<engine::FiniteTimeAction> fadeIn;
    engine::RefPtr<engine::FiniteTimeAction> fadeOut;
    engine::RefPtr<engine::FiniteTimeAction> halfFade;
    Listener buttonUpListener;
    Listener buttonDownListener;
};

}  // namespace zv
