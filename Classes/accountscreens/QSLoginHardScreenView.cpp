#include "accountscreens/QSLoginHardScreenView.h"

#include "accountscreens/widgets/AccountWidgets.h"
#include "core/config/Config.h"
#include "core/log/ZVLog.h"
#include "ui/UIHelper.h"
#include "ui/buttons/CommonButtonWithLogo.h"

#include "engine/app/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace zv {

namespace {

float ratio(float a, float b) { return b > 0 ? a / b : 1.0f; }

float scaledHeight(const engine::Node* node) { return node->getContentSize().height * node->getScaleY(); }

// The scale at which the label shows `sample` `width` wide; the label keeps its text.
float widthScale(engine::Label* label, const std::string& sample, float width) {
    const std::string text = label->getString();
    label->setString(sample);
    const float sampleWidth = label->getContentSize().width;
    label->setString(text);
    return ratio(width, sampleWidth);
}

std::string format(const char* pattern, int value) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

}  // namespace

std::string QSLoginHardScreenView::getId() const { return "QSLoginHardScreen"; }

void QSLoginHardScreenView::forgetWidgets() {
    titleLabel = nullptr;
    subtitleLabel = nullptr;
    orLabel = nullptr;
    limitLabel = nullptr;
    noteLabel = nullptr;
    explanationLabel = nullptr;
    facebookButton = nullptr;
    emailButton = nullptr;
    notifyMeButton = nullptr;
    sealSprite = nullptr;
}

void QSLoginHardScreenView::initWidgets() {
    forgetWidgets();
    if (!buildWidgets()) {
        ZV_LOG("--- QSLoginHardScreenView::initWidgets: widgets could not be built");
        forgetWidgets();
    }
}

bool QSLoginHardScreenView::buildWidgets() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float W = visible.width;
    const float H = visible.height;
    const UIHelper* metrics = UIHelper::getInstance();
    const float B = metrics->scaleX > 0 ? metrics->scaleX : 1.0f;
    const float T = metrics->labelScale;
    const FontConfigTTF& font = Config::getInstance()->fonts.largeTextFont;

    engine::Label* title = AccountWidgets::makeLabel(font, "Sign Up");
    engine::Label* subtitle = AccountWidgets::makeLabel(font, "to Continue Playing");
    engine::Label* orText = AccountWidgets::makeLabel(font, "OR");
    engine::Label* limit = AccountWidgets::makeLabel(font, "Play 3 Quizzes per day Unregistered");
    engine::Label* note =
        AccountWidgets::makeLabel(font, "Signing up ensures that you do not lose your progress or settings");
    engine::Label* explanation = AccountWidgets::makeLabel(
        font,
        "Since you are unregistered, you can only play 3 quizzes per day. You can play again in $hours hours. "
        "Sign up for free to play an unlimited number of quizzes.");
    CommonButtonWithLogo* facebook =
        CommonButtonWithLogo::create(0.9f * W, "Sign up with Facebook", B, 1.3f * T, "fb-logo.png");
    CommonButtonWithLogo* email = CommonButtonWithLogo::create(0.9f * W, "Sign up with email", B, 1.3f * T, "empty.png");
    CommonButtonWithLogo* notify =
        CommonButtonWithLogo::create(0.9f * W, "Notify me in $hours hours", B, 1.3f * T, "empty.png");
    engine::Sprite* seal = engine::Sprite::create("awkward-seal.png");
    if (!title || !subtitle || !orText || !limit || !note || !explanation || !facebook || !email || !notify || !seal)
        return false;

    // 1, 2: the heading.
    const float s1 = ratio(0.06f * H, title->getContentSize().height);
    title->setScale(s1);
    const engine::Vec2 titlePosition(0.5f * W, 0.75f * H + scaledHeight(title));
    const float s2 = ratio(0.03f * H, subtitle->getContentSize().height);
    subtitle->setScale(s2);
    const engine::Vec2 subtitlePosition(0.5f * W, 0.75f * H + 0.1f * scaledHeight(subtitle));

    // The texts under the buttons. On a frame taller than the usual ones a
    // line sized by the height would be wider than the frame: the allowance
    // keeps to 0.9 W with a count of two digits, which setMode fills in.
    orText->setScale(s1);
    orText->setOpacity(0);
    const float limitScale = std::min(s2, widthScale(limit, format(kLimitFormat, 88), 0.9f * W));
    limit->setScale(limitScale);
    limit->setOpacity(0);
    // In the label's own units: 0.86 W once scaled by s2.
    const float wrap = 0.86f * W / s2;
    note->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    note->setOpacity(0);
    note->setMaxLineWidth(wrap);
    note->setAlignment(engine::TextHAlignment::CENTER);
    note->setScale(s2);
    explanation->setMaxLineWidth(wrap);
    explanation->setAlignment(engine::TextHAlignment::CENTER);
    explanation->setScale(s2);
    explanation->setOpacity(0);

    // 10: the seal waits below the bottom edge.
    const float sealScale = ratio(0.14f * H, seal->getContentSize().height);
    seal->setScale(sealScale);
    seal->setOpacity(0);
    sealShownPosition = engine::Vec2(0.5f * W, scaledHeight(seal) / 2);
    sealHiddenPosition = engine::Vec2(0.5f * W, -scaledHeight(seal) / 2);

    // The buttons and their gaps follow the width, the texts the height: on
    // a frame wider than the usual ones the stack would run into the seal.
    // There the buttons and their gaps shrink until the note ends just above
    // it; elsewhere they keep their size.
    const float contentHeight = facebook->getContentSize().height;
    const float textsHeight = 0.45f * scaledHeight(subtitle) + 1.5f * scaledHeight(orText) +
                              1.7f * scaledHeight(limit) + scaledHeight(note);
    const float room = subtitlePosition.y - textsHeight - (scaledHeight(seal) + 0.02f * H);
    const float fit = contentHeight > 0 ? std::min(1.0f, std::max(0.0f, room) / (4.4f * contentHeight)) : 1.0f;
    const float buttonHeight = fit * contentHeight;
    const float buttonScale = fit * facebook->getScale();

    // 3, 4: the two ways to sign up.
    facebookButtonPosition =
        engine::Vec2(0.5f * W, subtitlePosition.y - 0.45f * scaledHeight(subtitle) - buttonHeight);
    emailButtonPosition = facebookButtonPosition - engine::Vec2(0, 1.2f * buttonHeight);

    // 5-9: the allowance, the notify button and the texts under them.
    const engine::Vec2 orPosition(0.5f * W, emailButtonPosition.y - 1.5f * scaledHeight(orText));
    const engine::Vec2 limitPosition(0.5f * W, orPosition.y - 1.7f * scaledHeight(limit));
    notifyMeButtonPosition = engine::Vec2(0.5f * W, limitPosition.y - buttonHeight);
    const engine::Vec2 notePosition(0.5f * W, notifyMeButtonPosition.y - 1.2f * buttonHeight);
    const engine::Vec2 explanationPosition(0.5f * W, emailButtonPosition.y - scaledHeight(explanation));

    titleLabel = title;
    subtitleLabel = subtitle;
    orLabel = orText;
    limitLabel = limit;
    noteLabel = note;
    explanationLabel = explanation;
    facebookButton = facebook;
    emailButton = email;
    notifyMeButton = notify;
    sealSprite = seal;

    // 11: the list, in the order the screen states address it.
    ScreenViewTool& widgets = getScreenWidgets();
    const struct {
        engine::Node* node;
        engine::Vec2 position;
        float scale;
    } placed[] = {
        {title, titlePosition, s1},
        {subtitle, subtitlePosition, s2},
        {facebook, facebookButtonPosition, buttonScale},
        {email, emailButtonPosition, buttonScale},
        {orText, orPosition, s1},
        {limit, limitPosition, limitScale},
        {notify, notifyMeButtonPosition, buttonScale},
        {note, notePosition, s2},
        {explanation, explanationPosition, s2},
        {seal, sealShownPosition, sealScale},
    };
    for (const auto& widget : placed) {
        widget.node->setPosition(widget.position);
        // Transitions that only move the widgets leave them at this scale.
        widget.node->setScale(widget.scale);
        widgets.addNode(widget.node);
        widgets.addPosition(widget.position);
        widgets.addScale(widget.scale);
    }
    seal->setPosition(sealHiddenPosition);
    return true;
}

bool QSLoginHardScreenView::hasWidgets() const {
    const std::vector<engine::Node*>& nodes = getScreenWidgets().getNodes();
    return titleLabel && nodes.size() == 10 && nodes[0] == titleLabel;
}

void QSLoginHardScreenView::setMode(int value) {
    mode = value;
    if (!hasWidgets()) return;
    explanationLabel->setOpacity(0);
    for (engine::Label* label : {orLabel, limitLabel, noteLabel}) label->setOpacity(255);
    notifyMeButton->setPositionY(notifyMeButtonPosition.y);
    notifyMeButton->setText(format(kNotifyFormat, hours));
    limitLabel->setString(format(kLimitFormat, maxQuizzes));
}

void QSLoginHardScreenView::transformFromResultScreenToNextActionScreenLoginHard(const Callback& done) {
    if (done) done(nullptr);
}

}  // namespace zv
