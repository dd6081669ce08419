/*
 * Shows question text in one rich label and fades it with two actions that init makes once and
 * later calls run again. The label is a child of the panel and holds the text itself, so
 * getQuestion reads it from there. init must have succeeded before the other methods are used,
 * since they reach the label without a check.
 */
#include "quizscreens/question/QuestionPanel.h"

#include "core/config/Config.h"
#include "engine/actions/interval/FadeIn.h"
#include "engine/actions/interval/FadeOut.h"
#include "engine/base/Create.h"
#include "ui/LabelRichTTF.h"

#include <new>

namespace zv {

QuestionPanel* QuestionPanel::create() {
    auto* node = new (std::nothrow) QuestionPanel();
    return engine::finishCreate(node, node && node->init());
}

QuestionPanel::~QuestionPanel() {
    if (fadeIn) fadeIn->release();
    if (fadeOut) fadeOut->release();
}

bool QuestionPanel::init() {
    if (!engine::Node::init()) return false;
    label = LabelRichTTF::create();
    const float time = Config::getInstance()->widgetFadeTime;
    fadeIn = engine::FadeIn::create(time);
    fadeOut = engine::FadeOut::create(time);
    if (!label || !fadeIn || !fadeOut) return false;
    // The actions are kept for reuse: without a reference of the panel's own, nothing would hold
    // them between one run and the next.
    fadeIn->retain();
    fadeOut->retain();
    const ConfigFonts& fonts = Config::getInstance()->fonts;
    label->setFont(fonts.answerFont, fonts.answerItalicFont);
    // The line height is derived from the font, so the font has to be set first.
    label->initLineHeightFromFont();
    label->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    addChild(label);
    return true;
}

void QuestionPanel::setSize(const engine::Size& size) {
    setContentSize(size);
    label->setSize(size);
}

void QuestionPanel::setLettersScale(float scale) { label->setScale(scale); }

float QuestionPanel::getLettersScale() const { return label->getScale(); }

float QuestionPanel::getLettersHeight() const { return label->getLineHeight(); }

void QuestionPanel::showQuestion(const std::string& text) {
    label->setOpacity(0);
    label->setString(text);
    // One action object serves every question, so a run still under way has to end before it is
    // started again.
    if (isRunning()) label->stopAction(fadeIn);
    label->runAction(fadeIn);
}

void QuestionPanel::setQuestion(const std::string& text) { label->setString(text); }

const std::string& QuestionPanel::getQuestion() const { return label->getString(); }

// Only the opacity changes; the text stays in the label and getQuestion still returns it.
void QuestionPanel::hideQuestion() {
    if (isRunning()) label->stopAction(fadeOut);
    label->runAction(fadeOut);
}

}  // namespace zv
