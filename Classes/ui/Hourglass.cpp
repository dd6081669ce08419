/*
 * Plays three animations in a row on one sprite: the flip, the start and the sand. The first two
 * have fixed frame times; setDuration spreads the remaining time over the sand frames and builds
 * the sequence anew. The run methods start that sequence once or in an endless repeat, always
 * after stopping the previous one. An optional background sprite takes no part in the run, but is
 * reset, hidden and made transparent together with the hourglass.
 */
#include "ui/Hourglass.h"

#include "core/log/ZVLog.h"
#include "engine/scene/Animation.h"
#include "engine/base/Create.h"
#include "engine/actions/interval/FadeOut.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/interval/ScaleTo.h"
#include "engine/actions/Spawn.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/SpriteFrameCache.h"

#include <cstdio>
#include <new>
#include <string>

namespace zv {
namespace {

constexpr const char* kSheet = "hourglass-sprite.plist";
constexpr const char* kSheetTexture = "hourglass-sprite.png";
constexpr const char* kBackground = "hourglass-bg-spot.png";
constexpr const char* kFirstFlipFrame = "Hourglass-Flip-1.png";
constexpr float kStartFrameTime = 0.02f;
// The 13 flip frames take 13 x 40 = 520 ms and the 5 start frames 5 x 20 = 100 ms, which makes the
// 620 ms of kFlipAndStartMs. A change to these times or to the frame ranges in init has to be
// carried over to that constant.
constexpr float kFlipFrameTime = 0.04f;
constexpr int kBatchCapacity = 29;
constexpr int kDefaultDurationMs = 5000;

// The frames `pattern` names for first..last; a missing one is logged and
// left out, so a damaged sheet still animates what it has.
std::vector<engine::SpriteFrame*> lookUpFrames(const char* pattern, int first, int last) {
    std::vector<engine::SpriteFrame*> frames;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    char name[64];
    for (int i = first; i <= last; ++i) {
        std::snprintf(name, sizeof name, pattern, i);
        engine::SpriteFrame* frame = cache->getSpriteFrameByName(name);
        if (frame) {
            frames.push_back(frame);
        } else {
            ZV_LOG("Hourglass: no sprite frame %s", name);
        }
    }
    return frames;
}

engine::Animate* animate(const std::vector<engine::SpriteFrame*>& frames, float delay) {
    return engine::Animate::create(engine::Animation::createWithSpriteFrames(frames, delay));
}

}  // namespace

Hourglass* Hourglass::create() {
    auto* node = new (std::nothrow) Hourglass();
    return engine::finishCreate(node, node && node->init());
}

Hourglass::~Hourglass() = default;

bool Hourglass::init() {
    if (!engine::Node::init()) return false;

    background = engine::Sprite::create(kBackground);
    // A missing background is tolerated, and the methods below check for it. Added first, it is
    // drawn behind the hourglass.
    if (background) addChild(background);

    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    // The sheet has to be in the cache before any frame is looked up by name.
    if (!cache->addSpriteFramesWithFile(kSheet, kSheetTexture)) {
        ZV_LOG("Hourglass: cannot load %s", kSheet);
        return false;
    }
    engine::SpriteBatchNode* batch = engine::SpriteBatchNode::create(kSheetTexture, kBatchCapacity);
    if (!batch) return false;
    addChild(batch);

    const std::vector<engine::SpriteFrame*> startFrames = lookUpFrames("Hourglass-%d.png", 1, 5);
    // The sand frames are kept by reference because each setDuration call builds a new animation
    // from them. Frames 6 to 98 are the 93 of kSandFrames.
    for (engine::SpriteFrame* frame : lookUpFrames("Hourglass-%d.png", 6, 98)) sandFrames.emplace_back(frame);
    const std::vector<engine::SpriteFrame*> flipFrames = lookUpFrames("Hourglass-Flip-%d.png", 1, 13);
    startAnimation = animate(startFrames, kStartFrameTime);
    flipAnimation = animate(flipFrames, kFlipFrameTime);

    engine::SpriteFrame* first = cache->getSpriteFrameByName(kFirstFlipFrame);
    if (!first) return false;
    hourglass = engine::Sprite::createWithSpriteFrame(first);
    if (!hourglass) return false;
    // A batch node draws its children from one texture, so the sprite has to use the batch's own.
    hourglass->setTexture(batch->getTexture());
    batch->addChild(hourglass);
    setContentSize(hourglass->getContentSize());

    setDuration(kDefaultDurationMs);
    return runSequence != nullptr;
}

float Hourglass::getSandFrameTime() const {
    if (duration <= kFlipAndStartMs) return 0;
    // For the default 5000 ms this gives (5000 - 620) / 93 = 47.1 ms, or about 0.047 s a frame.
    // The division is by kSandFrames even if some frames were not found, so each missing one
    // shortens the run by a frame's time.
    return static_cast<float>(static_cast<double>(duration - kFlipAndStartMs) / kSandFrames / 1000.0);
}

void Hourglass::setDuration(int ms) {
    // Stored first, since getSandFrameTime reads it below.
    duration = ms;
    if (ms <= kFlipAndStartMs) ZV_LOG("Hourglass: %d ms leaves no time for the sand", ms);
    std::vector<engine::SpriteFrame*> frames;
    frames.reserve(sandFrames.size());
    for (const auto& frame : sandFrames) frames.push_back(frame.get());
    sandAnimation = animate(frames, getSandFrameTime());
    // The flip and start animations are reused as they are. The new sequence takes effect at the
    // next run or runInfinite.
    runSequence = engine::Sequence::create(flipAnimation.get(), startAnimation.get(), sandAnimation.get());
}

void Hourglass::startSequence(bool forever) {
    if (!hourglass || !runSequence) return;
    // The sequence itself is run, not a copy, so an earlier run of it has to end before it starts
    // again.
    if (hourglass->isRunning()) hourglass->stopAllActions();
    if (forever) {
        hourglass->runAction(engine::RepeatForever::create(runSequence.get()));
    } else {
        hourglass->runAction(runSequence.get());
    }
}

void Hourglass::run() { startSequence(false); }

void Hourglass::runInfinite() { startSequence(true); }

void Hourglass::pause() {
    if (hourglass && hourglass->isRunning()) hourglass->pause();
}

void Hourglass::resume() {
    if (hourglass && hourglass->isRunning()) hourglass->resume();
}

void Hourglass::stop() {
    pause();
    reset();
}

void Hourglass::reset() {
    if (!hourglass) return;
    hourglass->setOpacity(255);
    if (hourglass->isRunning()) hourglass->stopAllActions();
    // Set after the actions have stopped, so that a running animation cannot put another frame
    // over it.
    hourglass->setSpriteFrame(kFirstFlipFrame);
    hourglass->setScale(1);
    if (background) {
        if (background->isRunning()) background->stopAllActions();
        background->setScale(1);
        background->setOpacity(255);
    }
}

void Hourglass::hide(float seconds) {
    pause();
    // Brings both sprites to full scale and opacity, the state from which the shrinking starts.
    reset();
    if (hourglass) hourglass->runAction(engine::Spawn::create(engine::ScaleTo::create(seconds, 0), engine::FadeOut::create(seconds)));
    if (background) background->runAction(engine::Spawn::create(engine::ScaleTo::create(seconds, 0), engine::FadeOut::create(seconds)));
}

void Hourglass::setOpacity(uint8_t opacity) {
    engine::Node::setOpacity(opacity);
    // Both sprites are set directly. A later reset or hide puts them back to 255, whatever was
    // given here.
    if (hourglass) hourglass->setOpacity(opacity);
    if (background) background->setOpacity(opacity);
}

}  // namespace zv
