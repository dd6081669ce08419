/*
 * Builds a pressable answer button from an image button in a menu, a text label and an outer and
 * inner marker picture for each of two players. init creates these children, and the other methods
 * use them without checking, so a button has to come from create. Touches go from the image button
 * to the two listeners. The label's fades are three action objects made once and run again and
 * again, while a recorded kind for each player decides whether a marker has to change.
 */
#include "ui/AnswerButton.h"

#include "core/app/ZVAppCtrl.h"
#include "core/config/Config.h"
#include "engine/base/Create.h"
#include "engine/app/Director.h"
#include "engine/actions/interval/FadeIn.h"
#include "engine/actions/interval/FadeOut.h"
#include "engine/actions/interval/FadeTo.h"
#include "engine/scene/Sprite.h"
#include "core/services/AudioController.h"
#include "ui/FadableImage.h"
#include "ui/ImageButton.h"
#include "ui/ImageButtonMenu.h"
#include "ui/LabelRichTTF.h"

#include <new>

namespace zv {
namespace {

// Holds each name markerImage can return, so that init can cache them all up front. A picture
// added to one list belongs in the other too.
const char* const kMarkerImages[] = {
    "ans-left-chosen.png",  "ans-left-chosen-inner.png",  "ans-left-wrong.png",  "ans-left-wrong-inner.png",
    "ans-left-right.png",   "ans-left-right-inner.png",   "ans-right-chosen.png", "ans-right-chosen-inner.png",
    "ans-right-wrong.png",  "ans-right-wrong-inner.png",  "ans-right-right.png",  "ans-right-right-inner.png",
};

// The outer and inner pictures of a kind, for the left or the right pair;
// null for a kind that shows nothing.
const char* markerImage(int kind, bool left, bool inner) {
    // Indexed by kind, side and layer, which relies on the three kinds having consecutive values
    // from kChosen to kRight. The last kind for the right pair's inner picture is names[2][1][1],
    // "ans-right-right-inner.png". The names are literals, so the returned pointer outlives this
    // local array.
    const char* names[3][2][2] = {
        {{"ans-left-chosen.png", "ans-left-chosen-inner.png"}, {"ans-right-chosen.png", "ans-right-chosen-inner.png"}},
        {{"ans-left-wrong.png", "ans-left-wrong-inner.png"}, {"ans-right-wrong.png", "ans-right-wrong-inner.png"}},
        {{"ans-left-right.png", "ans-left-right-inner.png"}, {"ans-right-right.png", "ans-right-right-inner.png"}},
    };
    if (kind < AnswerButton::kChosen || kind > AnswerButton::kRight) return nullptr;
    return names[kind - AnswerButton::kChosen][left ? 0 : 1][inner ? 1 : 0];
}

// A missing frame gives an empty sprite instead of null, so the button can still be put together.
engine::Sprite* frameSprite(const std::string& name) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name);
    return sprite ? sprite : engine::Sprite::create();
}

}  // namespace

AnswerButton* AnswerButton::create() {
    auto* button = new (std::nothrow) AnswerButton();
    // The allocation may give null, and the && keeps init from being called on it.
    return engine::finishCreate(button, button && button->init());
}

AnswerButton::~AnswerButton() = default;

bool AnswerButton::init() {
    // Cached before the other init looks the frames up by name. The disabled picture is the normal
    // one, so disabling doesn't change the picture.
    imagesProtector.protectAndCacheImagesFromDisk({"ans-button.png", "ans-button-pressed.png", "ans-button.png"});
    return init("ans-button.png", "ans-button-pressed.png", "ans-button.png");
}

bool AnswerButton::init(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    if (!engine::Node::init()) return false;
    for (const char* image : kMarkerImages) imagesProtector.protectAndCacheImageFromDisk(image);

    imageButton = ImageButton::create();
    if (!imageButton) return false;
    imageButton->setNormalImage(frameSprite(normal));
    imageButton->setSelectedImage(frameSprite(pressed));
    imageButton->setDisabledImage(frameSprite(disabled));
    imageButton->setTouchDownCallback([this](engine::Ref*) {
        // The app controller's sound effects, which follow the sound setting.
        if (ZVAppCtrl* app = ZVAppCtrl::findInstance()) app->audio.playSound(AudioController::kClick);
        if (buttonDownListener) {
            // The copy is what runs, so a listener may replace or clear buttonDownListener during
            // the call without destroying the function being executed. The touch-up callback does
            // the same.
            const Listener listener = buttonDownListener;
            listener(this);
        }
    });
    imageButton->setTouchUpCallback([this](engine::Ref*) {
        if (buttonUpListener) {
            const Listener listener = buttonUpListener;
            listener(this);
        }
    });

    menu = ImageButtonMenu::create(imageButton, nullptr);
    if (!menu) return false;
    // Read once the images are set, since the menu, this node and the label are all laid out from
    // it.
    const engine::Size buttonSize = imageButton->getContentSize();
    menu->setContentSize(buttonSize);
    menu->setPosition(buttonSize.width / 2, buttonSize.height / 2);
    setContentSize(menu->getContentSize());
    addChild(menu);

    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float width = getContentSize().width;

    player1Outer = makeMarker("ans-left-right.png");
    // The left outer picture's size is the unit for placing all four markers. At 100 by 50, the
    // outer one sits at (-30, -5), past the button's edge, and the inner one at (11, 5.75).
    const engine::Size marker = player1Outer->getContentSize();
    player1Outer->setPosition(-0.3f * marker.width, -0.1f * marker.height);
    addChild(player1Outer);
    player1Inner = makeMarker("ans-left-right-inner.png");
    player1Inner->setPosition(0.11f * marker.width, 0.115f * marker.height);
    addChild(player1Inner);
    player2Outer = makeMarker("ans-right-right.png");
    // Mirrors the left side: with a button 400 wide and a marker 100 wide, x is 330, and an
    // equally wide picture reaches 30 past the right edge.
    player2Outer->setPosition(width - 0.7f * marker.width, -0.1f * marker.height);
    addChild(player2Outer);
    player2Inner = makeMarker("ans-right-right-inner.png");
    // Anchored at its right edge, so the distance to the button's edge doesn't depend on this
    // picture's own width: 400 - 15 = 385 in the same example.
    player2Inner->setAnchorPoint(engine::Vec2(1, 0));
    player2Inner->setPosition(width - 0.15f * marker.width, player1Inner->getPositionY());
    addChild(player2Inner);
    // The pictures loaded above give sizes but have zero opacity, so nothing counts as shown and
    // the first showMarker isn't skipped, even for kRight.
    player1Marker = kNoMarker;
    player2Marker = kNoMarker;

    answerLabel = LabelRichTTF::create();
    if (!answerLabel) return false;
    const ConfigFonts& fonts = Config::getInstance()->fonts;
    answerLabel->setFont(fonts.answerFont, fonts.answerItalicFont);
    answerLabel->setLineHeight(0.03f * visible.height);
    answerLabel->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    answerLabel->setSize(engine::Size(buttonSize.width * 0.95f, buttonSize.height * 0.95f));
    answerLabel->setPosition(0.5f * buttonSize.width, 0.53f * buttonSize.height);
    answerLabel->setString(" ");
    // Lets the fades run on the label reach the nodes inside it.
    answerLabel->setCascadeOpacityEnabled(true);
    addChild(answerLabel);

    const Config* config = Config::getInstance();
    // Kept for the button's lifetime and reused, which is why the methods below stop an action
    // before running it again. 128 is about half of the full opacity of 255.
    fadeIn = engine::FadeIn::create(config->textFadeTime);
    fadeOut = engine::FadeOut::create(config->textFadeTime);
    halfFade = engine::FadeTo::create(config->answerDimTime, 128);
    return true;
}

FadableImage* AnswerButton::makeMarker(const std::string& image) {
    FadableImage* marker = FadableImage::create();
    marker->setFadeDuration(Config::getInstance()->answerDimTime);
    marker->setOpacity(0);
    marker->setImage(image);
    return marker;
}

// Any player other than 1 is taken as player 2, as in showMarker.
FadableImage* AnswerButton::getMarker(int player, bool inner) const {
    if (player == 1) return inner ? player1Inner : player1Outer;
    return inner ? player2Inner : player2Outer;
}

// Changes both together, which lets isEnabled ask the image button alone.
void AnswerButton::setEnabled(bool enabled) {
    imageButton->setEnabled(enabled);
    menu->setEnabled(enabled);
}

bool AnswerButton::isEnabled() const { return imageButton->isEnabled(); }

// The markers aren't touched; they are shown and hidden through their own methods.
void AnswerButton::setVisible(bool visible) {
    imageButton->setVisible(visible);
    answerLabel->setVisible(visible);
}

void AnswerButton::setOpacity(uint8_t opacity) { imageButton->setOpacity(opacity); }

// The stored scales stay untuned and the tuning factor is multiplied in on each call, so a new
// factor can be applied repeatedly without piling up: 0.8 with a factor of 0.5 gives 0.4 every
// time.
void AnswerButton::applyLettersScale() {
    if (answerLabel->isLettersScaleXYUsed()) {
        answerLabel->setLettersScale(lettersScaleX * lettersTuneScale, lettersScaleY * lettersTuneScale);
    } else {
        answerLabel->setLettersScale(lettersScale * lettersTuneScale);
    }
}

void AnswerButton::showAnswer(const std::string& text) {
    const ConfigFonts& fonts = Config::getInstance()->fonts;
    answerLabel->setFont(fonts.answerFont, fonts.answerItalicFont);
    answerLabel->setColor(engine::Color3B(255, 255, 255));
    // Starts the text invisible, so the new answer doesn't flash up before the fade-in. The font
    // is also reset above, which ends an accent left from the previous answer.
    answerLabel->setOpacity(0);
    applyLettersScale();
    answerLabel->setString(text);
    if (answerLabel->isRunning()) answerLabel->stopAction(fadeIn.get());
    answerLabel->runAction(fadeIn.get());
}

// Changes the text at once, leaving font, colour and opacity as they are.
void AnswerButton::setAnswer(const std::string& text) {
    applyLettersScale();
    answerLabel->setString(text);
}

// The text stays in the label; only its opacity goes down.
void AnswerButton::hideAnswer() {
    if (answerLabel->isRunning()) answerLabel->stopAction(fadeOut.get());
    answerLabel->runAction(fadeOut.get());
}

void AnswerButton::fadeHalfAnswer() {
    if (answerLabel->isRunning()) {
        // All three fades drive the same opacity, so any still going would work against the
        // dimming.
        answerLabel->stopAction(halfFade.get());
        answerLabel->stopAction(fadeIn.get());
        answerLabel->stopAction(fadeOut.get());
    }
    answerLabel->runAction(halfFade.get());
}

void AnswerButton::accentAnswer(bool accent) {
    const ConfigFonts& fonts = Config::getInstance()->fonts;
    if (accent) {
        answerLabel->setFont(fonts.answerOutlinedFont, fonts.answerOutlinedItalicFont);
    } else {
        answerLabel->setFont(fonts.answerFont, fonts.answerItalicFont);
    }
}

void AnswerButton::showMarker(int player, int kind) {
    int& recorded = player == 1 ? player1Marker : player2Marker;
    // Asking again for the kind already recorded doesn't restart its fade.
    if (kind == recorded) return;
    FadableImage* outer = getMarker(player, false);
    FadableImage* inner = getMarker(player, true);
    if (kind == kNoMarker) {
        outer->hideImage();
        inner->hideImage();
    } else if (const char* outerImage = markerImage(kind, player == 1, false)) {
        outer->fadeToImageSpriteFrame(outerImage);
        // Can't be null here, as the outer and inner names share one range check on kind.
        inner->fadeToImageSpriteFrame(markerImage(kind, player == 1, true));
    }
    recorded = kind;
}

void AnswerButton::showPlayer1Marker(int kind) { showMarker(1, kind); }

void AnswerButton::showPlayer2Marker(int kind) { showMarker(2, kind); }

// Goes through hideImage and skips a player without a marker, unlike clearPlayersMarkers, which
// sets the opacity to zero directly.
void AnswerButton::hidePlayersMarkers() {
    for (int player : {1, 2}) {
        int& recorded = player == 1 ? player1Marker : player2Marker;
        if (recorded == kNoMarker) continue;
        getMarker(player, false)->hideImage();
        getMarker(player, true)->hideImage();
        recorded = kNoMarker;
    }
}

void AnswerButton::clearPlayersMarkers() {
    for (FadableImage* marker : {player1Outer, player1Inner, player2Outer, player2Inner}) marker->setOpacity(0);
    // Without this reset, showing the same kind again would return early in showMarker and the
    // marker would stay invisible.
    player1Marker = kNoMarker;
    player2Marker = kNoMarker;
}

void AnswerButton::setLettersScale(float scale) {
    lettersScale = scale;
    answerLabel->setLettersScale(scale * lettersTuneScale);
}

void AnswerButton::setLettersScale(float x, float y) {
    lettersScaleX = x;
    lettersScaleY = y;
    answerLabel->setLettersScale(x * lettersTuneScale, y * lettersTuneScale);
}

void AnswerButton::tuneAnsLabelLettersScale() { applyLettersScale(); }

float AnswerButton::getLettersHeight() const { return answerLabel->getLineHeight(); }

void AnswerButton::setAnswerLabelScale(float scale) {
    const engine::Size size = imageButton->getContentSize();
    // Keeps the 95 percent margin from init: a 200 by 80 button with scale 0.5 gives a text area
    // of 95 by 38.
    answerLabel->setSize(engine::Size(size.width * scale * 0.95f, size.height * scale * 0.95f));
}

// Takes an absolute width and the full button height, without the margin, and redraws the text for
// the new area.
void AnswerButton::setAnswerLabelWidth(float width) {
    answerLabel->setSize(engine::Size(width, getContentSize().height));
    answerLabel->redraw();
}

float AnswerButton::getAnswerLabelWidth() const { return answerLabel->getContentSize().width; }

// Scales the measured width by the horizontal letter scale of the mode in use and by the label's
// own scale: 300 at 0.5 and 1 gives 150.
float AnswerButton::getAnswerTextWidth(const std::string& text) const {
    const float letters = answerLabel->isLettersScaleXYUsed() ? lettersScaleX : lettersScale;
    return answerLabel->getStringWidth(text) * letters * answerLabel->getScaleX();
}

// The one font also serves as the italic, so italic parts look like the rest until showAnswer or
// accentAnswer sets a configured pair.
void AnswerButton::setFont(const FontConfigTTF& font) { answerLabel->setFont(font, font); }

void AnswerButton::setScrollView(engine::Node* scrollView) { menu->setScrollView(scrollView); }

void AnswerButton::setTouchArea(const engine::Size& size) { imageButton->setTouchArea(size); }

}  // namespace zv
