/*
 * Lays a row of markers over a background picture and passes state changes on to them by index.
 * The state methods go through one lookup that logs a bad index and gives null, while clear and
 * copyTo walk the whole array and so need counters whose init has succeeded.
 */
#include "quizscreens/question/QuestionCounter.h"

#include "core/log/ZVLog.h"
#include "engine/base/Create.h"
#include "engine/scene/Sprite.h"
#include "quizscreens/question/QuestionCounterItem.h"

#include <new>

namespace zv {

QuestionCounter* QuestionCounter::create() {
    auto* node = new (std::nothrow) QuestionCounter();
    return engine::finishCreate(node, node && node->init());
}

bool QuestionCounter::init() {
    if (!engine::Node::init()) return false;
    setAnchorPoint(engine::Vec2(0, 0));
    engine::Sprite* background = engine::Sprite::create("top-bg.png");
    // An empty sprite stands in for a missing picture, so the markers are still built.
    if (!background) background = engine::Sprite::create();
    background->setAnchorPoint(engine::Vec2(0, 0));
    background->setPosition(0, 0);
    addChild(background);
    const float backgroundHeight = background->getContentSize().height;
    engine::Size marker;
    for (int i = 0; i < kQuestions; ++i) {
        items[i] = QuestionCounterItem::create();
        if (!items[i]) return false;
        marker = items[i]->getContentSize();
        // With markers 60 by 40 on a background 100 high, marker 3 goes to (180, 60), its top
        // level with the background's.
        items[i]->setPosition(i * marker.width, backgroundHeight - marker.height);
        addChild(items[i]);
    }
    const float width = kQuestions * marker.width;
    setContentSize(engine::Size(width, backgroundHeight));
    // The markers decide the width and the background is stretched to it: ten markers of 60 make
    // 600, so a picture 300 wide gets scale 2. The check keeps a zero width out of the division.
    if (background->getContentSize().width > 0) background->setScaleX(width / background->getContentSize().width);
    return true;
}

QuestionCounterItem* QuestionCounter::item(int index) const {
    if (index >= 0 && index < kQuestions) return items[index];
    ZV_LOG("--- question counter: no question %d", index);
    return nullptr;
}

// The same bounds as item(), but a bad index gives null without a log entry.
QuestionCounterItem* QuestionCounter::getItem(int index) const {
    return index >= 0 && index < kQuestions ? items[index] : nullptr;
}

void QuestionCounter::setQuestionState(int index, int state) {
    if (QuestionCounterItem* marker = item(index)) marker->setState(state);
}

void QuestionCounter::showQuestionState(int index, int state) {
    if (QuestionCounterItem* marker = item(index)) marker->showState(state);
}

void QuestionCounter::showQuestionActive(int index) { showQuestionState(index, 4); }

int QuestionCounter::getQuestionState(int index) const {
    QuestionCounterItem* marker = item(index);
    return marker ? marker->getState() : 0;
}

void QuestionCounter::clear() {
    for (QuestionCounterItem* marker : items) marker->setState(1);
}

void QuestionCounter::copyTo(QuestionCounter* other) const {
    if (!other) return;
    for (int i = 0; i < kQuestions; ++i) other->items[i]->setState(items[i]->getState());
}

}  // namespace zv
