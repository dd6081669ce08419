/*
 * Sets two player panels side by side with an hourglass between them and animates the hourglass
 * and the panels. setSize computes a home and an away position for the hourglass, and the slides
 * and setHourglassVisible use them, so it has to run before these. Things are hidden by opacity 0
 * rather than by removal, so the children stay reachable through the getters.
 */
#include "quizscreens/PlayersPanel.h"

#include "core/config/Config.h"
#include "engine/actions/Ease.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/instant/Call.h"
#include "engine/actions/interval/MoveTo.h"
#include "engine/actions/interval/RotateTo.h"
#include "engine/actions/interval/ScaleTo.h"
#include "engine/base/Create.h"
#include "engine/app/Director.h"
#include "quizscreens/PlayerPanel.h"
#include "ui/Hourglass.h"

#include <cmath>
#include <new>

namespace zv {

PlayersPanel* PlayersPanel::create() {
    auto* panel = new (std::nothrow) PlayersPanel();
    return engine::finishCreate(panel, panel && panel->init());
}

bool PlayersPanel::init() {
    if (!engine::Node::init()) return false;
    left = PlayerPanel::create(1);
    right = PlayerPanel::create(2);
    timer = Hourglass::create();
    if (!left || !right || !timer) return false;
    addChild(left);
    addChild(right);
    // Under the panels: on tall frames the grown hourglass reaches the inner
    // score cards and the nicknames, which must stay readable.
    addChild(timer, -1);
    return true;
}

void PlayersPanel::setSize(const engine::Size& size) {
    setContentSize(size);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Size glass = timer->getContentSize();
    float h = 1;
    if (Config::getInstance()->needAdaptation && glass.height > 0) {
        // Sizes the hourglass to 11% of the visible height: one 400 high on 2000 visible gets 220
        // / 400 = 0.55, a home y of 110 and an away y of -220.
        h = 0.11f * visible.height / glass.height;
        timer->setScale(h);
    }
    hourglassHomePosition = engine::Vec2(0.5f * size.width, 0.5f * h * glass.height);
    timer->setPosition(hourglassHomePosition);
    left->setSize(engine::Size(0.5f * size.width, size.height));
    right->setSize(engine::Size(0.5f * size.width, size.height));
    left->setPosition(0, 0);
    // Rounded up so that the right half starts on a whole unit: a strip 1001 wide puts it at 501,
    // not 500.5.
    right->setPosition(std::ceil(0.5f * size.width), 0);
    hourglassAwayPosition = engine::Vec2(hourglassHomePosition.x, -glass.height * timer->getScale());
}

namespace {

engine::FiniteTimeAction* tip(float seconds, float degrees) {
    return engine::Ease::create(engine::Easing::Out, engine::RotateTo::create(seconds, degrees), 2);
}

engine::FiniteTimeAction* swingBack(float seconds) {
    // The elastic easing overshoots upright and settles there; 0 is an absolute angle, so the
    // glass ends straight whichever way it was tipped.
    return engine::Ease::create(engine::Easing::ElasticOut, engine::RotateTo::create(seconds, 0), 0.25f);
}

}  // namespace

void PlayersPanel::slideDownHourglass() {
    Hourglass* glass = timer;
    auto* move = engine::Ease::create(engine::Easing::In,
                                      engine::MoveTo::create(Config::getInstance()->slideTime, hourglassAwayPosition), 2);
    timer->runAction(engine::Sequence::create(move, engine::Call::create([glass] { glass->setOpacity(0); })));
}

void PlayersPanel::setHourglassVisible(bool visible) {
    if (visible) {
        timer->setPosition(hourglassHomePosition);
        timer->setOpacity(255);
    } else {
        timer->setOpacity(0);
    }
}

void PlayersPanel::wiggleHourglass(float seconds) {
    timer->runAction(engine::Sequence::create(tip(0.1f * seconds, 45), swingBack(0.9f * seconds)));
}

void PlayersPanel::wiggleTwiceHourglass(float seconds) {
    // The shares add up to the whole time, 0.05 + 0.45 + 0.05 + 0.45 = 1, so 2 seconds give two
    // wiggles of 1 second.
    timer->runAction(engine::Sequence::create(tip(0.05f * seconds, 45), swingBack(0.45f * seconds),
                                              tip(0.05f * seconds, -45), swingBack(0.45f * seconds)));
}

void PlayersPanel::hideRightPlayerPanel() {
    PlayerPanel* panel = right;
    // The hourglass's away position serves here too: its x is half the strip's width, which is the
    // right panel's own x up to rounding, so the panel drops almost straight down.
    auto* move = engine::Ease::create(engine::Easing::In, engine::MoveTo::create(0.5f, hourglassAwayPosition), 2.5f);
    right->runAction(engine::Sequence::create(move, engine::Call::create([panel] { panel->setOpacity(0); })));
}

void PlayersPanel::setRightPlayerPanelVisible(bool visible) { right->setOpacity(visible ? 255 : 0); }

void PlayersPanel::moveAndScaleLeftPlayerPanel(const engine::Vec2& position, float scale, const Callback& done) {
    // The left panel is a child of this strip and its position is relative to it, so the world
    // point is converted first.
    const engine::Vec2 target = convertToNodeSpace(position);
    auto* move = engine::Ease::create(engine::Easing::In, engine::MoveTo::create(0.5f, target), 2.5f);
    auto* grow = engine::Ease::create(engine::Easing::In, engine::ScaleTo::create(0.5f, scale), 2.5f);
    left->runAction(engine::Sequence::create(engine::Spawn::create(move, grow), engine::Call::create([done] {
        if (done) done(nullptr);
    })));
}

}  // namespace zv
