/*
 * Checks a sound controller by reading back the calls it leaves in the engine's recorded audio
 * log. An index given to playSound selects a file, the engine returns an id for the playing
 * effect, and that id is what stopSound needs later. The engine is a shared instance that also
 * records preloading and switching, so tests clear its calls just before the step they measure.
 */
#include "core/services/AudioController.h"
#include "support/EngineFixture.h"

#include "engine/app/AudioEngine.h"
#include "engine/storage/FileUtils.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

namespace {

using Op = engine::AudioEngine::Op;

class AudioControllerTest : public testing_support::EngineFixture {
protected:
    AudioControllerTest() {
        // The search path comes first because constructing the controller already preloads an
        // effect, named without its folder.
        engine::FileUtils::getInstance()->setSearchPaths({"res/audio"});
        audio = std::make_unique<zv::AudioController>();
    }

    engine::AudioEngine* engineAudio() { return engine::AudioEngine::getInstance(); }

    std::unique_ptr<zv::AudioController> audio;
};

TEST_F(AudioControllerTest, OnlyTheClickIsPreloaded) {
    EXPECT_EQ(engineAudio()->getPreloadedEffects(), (std::set<std::string>{"Click-2.wav"}));
    EXPECT_EQ(audio->getEffectFiles(), (std::vector<std::string>{"cute_check_2.wav", "microphone_bump.wav",
                                                                 "Click-2.wav", "Ticking - 5s.wav",
                                                                 "Quiz-is-won.wav"}));
    EXPECT_TRUE(audio->isSoundEnabled());
}

TEST_F(AudioControllerTest, EachIndexPlaysItsEffectOnceWithoutLoop) {
    // In the same order as getEffectFiles, so the position in this array is the index passed to
    // playSound.
    const char* files[] = {"cute_check_2.wav", "microphone_bump.wav", "Click-2.wav", "Ticking - 5s.wav",
                           "Quiz-is-won.wav"};
    for (int index = 0; index < 5; ++index) {
        SCOPED_TRACE(index);
        engineAudio()->clearCalls();
        const unsigned id = audio->playSound(index);
        // Zero is the value for nothing played, so an id of 0 ends the test before the call list
        // is read.
        ASSERT_NE(id, 0u);
        const auto calls = engineAudio()->getCalls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].op, Op::PLAY_EFFECT);
        EXPECT_EQ(calls[0].path, files[index]);
        EXPECT_EQ(calls[0].id, id);
        EXPECT_FALSE(calls[0].loop);
        EXPECT_TRUE(engineAudio()->isEffectPlaying(id));
    }
}

TEST_F(AudioControllerTest, AnIndexOutsideTheFiveEffectsPlaysNothing) {
    // Valid indexes are 0 to 4: -1 and 5 are the nearest misses on either side, and the two limits
    // cover the extremes of int.
    for (int index : {-1, 5, 6, 100, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(index);
        engineAudio()->clearCalls();
        // Without this, the message logged for an earlier index would satisfy the check for a
        // later one.
        log().clear();
        EXPECT_EQ(audio->playSound(index), 0u);
        EXPECT_TRUE(engineAudio()->getCalls().empty());
        EXPECT_TRUE(log().contains("--- sound: no effect"));
    }
}

TEST_F(AudioControllerTest, WithSoundOffNothingPlaysAndStoppingZeroIsHarmless) {
    audio->setSoundEnabled(false);
    // Cleared after the switch, so that only calls made by playSound and stopSound would show up
    // below.
    engineAudio()->clearCalls();
    for (int index = 0; index < 5; ++index) EXPECT_EQ(audio->playSound(index), 0u);
    audio->stopSound(0);
    EXPECT_TRUE(engineAudio()->getCalls().empty());
    EXPECT_TRUE(engineAudio()->getActiveEffects().empty());
}

TEST_F(AudioControllerTest, SwitchingOffLeavesAPlayingEffectUntilItIsStopped) {
    const unsigned ticking = audio->playSound(zv::AudioController::kTicking);
    // The switch only holds back new effects; the id from before it must still work for stopSound.
    audio->setSoundEnabled(false);
    EXPECT_FALSE(audio->isSoundEnabled());
    EXPECT_TRUE(engineAudio()->isEffectPlaying(ticking));
    audio->stopSound(ticking);
    EXPECT_FALSE(engineAudio()->isEffectPlaying(ticking));
}

TEST_F(AudioControllerTest, StoppingAllStopsEffectsThenTheMusic) {
    const unsigned first = audio->playSound(zv::AudioController::kRightAnswer);
    const unsigned second = audio->playSound(zv::AudioController::kQuizWon);
    // Started on the engine directly, so stopAllSounds has to stop music that the controller did
    // not start.
    engineAudio()->playBackgroundMusic("Click-2.wav", true);
    engineAudio()->clearCalls();

    audio->stopAllSounds();
    const auto calls = engineAudio()->getCalls();
    // Exactly two calls: effects are stopped with one call for all, not one for each id, and the
    // music follows.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].op, Op::STOP_ALL_EFFECTS);
    EXPECT_EQ(calls[1].op, Op::STOP_MUSIC);
    EXPECT_FALSE(engineAudio()->isEffectPlaying(first));
    EXPECT_FALSE(engineAudio()->isEffectPlaying(second));
    EXPECT_FALSE(engineAudio()->isBackgroundMusicPlaying());
    // The music's data is kept: it can be resumed by path again.
    engineAudio()->clearCalls();
    engineAudio()->resumeBackgroundMusic();
    EXPECT_EQ(engineAudio()->getCalls().at(0).path, "Click-2.wav");
}

}  // namespace
