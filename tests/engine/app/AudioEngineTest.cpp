/*
 * Checks the audio engine through its state queries and the record it keeps of the calls made to
 * it. The fixture puts two small files under the search path, the tests play, pause and stop them
 * by bare name, and getCalls() then shows which operations arrived, in order, with their path, id
 * and loop flag. The engine is a shared instance, and the exact call counts hold only if its
 * record is empty when a test starts.
 */
#include "engine/app/AudioEngine.h"

#include "ServicesFixture.h"

#include <gtest/gtest.h>

using engine::AudioEngine;
using Op = AudioEngine::Op;

class AudioEngineTest : public ServicesTest {
protected:
    // The base fixture is set up before its put() and files() are used. The search path is the
    // folder itself, which is why the tests can pass names without a directory.
    void SetUp() override {
        ServicesTest::SetUp();
        put("res/audio/Click-2.wav", "RIFF");
        put("res/audio/Ticking - 5s.wav", "RIFF");
        files()->setSearchPaths({"res/audio"});
    }
    static AudioEngine* audio() { return AudioEngine::getInstance(); }
};

TEST_F(AudioEngineTest, EffectsGetDistinctNonZeroIdsAndEveryCallIsRecorded) {
    audio()->preloadEffect("Click-2.wav");
    const unsigned click = audio()->playEffect("Click-2.wav");
    const unsigned ticking = audio()->playEffect("Ticking - 5s.wav", true);
    EXPECT_NE(click, 0u);
    EXPECT_NE(ticking, 0u);
    EXPECT_NE(click, ticking);
    EXPECT_TRUE(audio()->isEffectPlaying(ticking));
    audio()->stopEffect(ticking);
    EXPECT_FALSE(audio()->isEffectPlaying(ticking));
    EXPECT_TRUE(audio()->isEffectPlaying(click));
    // Id 0 matches no effect, but the call is still recorded, which makes it the fifth entry
    // below.
    audio()->stopEffect(0);  // harmless

    // Preload, two plays and two stops make five entries; the isEffectPlaying() queries add none.
    const auto calls = audio()->getCalls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].op, Op::PRELOAD_EFFECT);
    EXPECT_EQ(calls[0].path, "Click-2.wav");
    EXPECT_EQ(calls[1].op, Op::PLAY_EFFECT);
    EXPECT_EQ(calls[1].id, click);
    EXPECT_FALSE(calls[1].loop);
    EXPECT_EQ(calls[2].path, "Ticking - 5s.wav");
    EXPECT_TRUE(calls[2].loop);
    EXPECT_EQ(calls[3].op, Op::STOP_EFFECT);
    EXPECT_EQ(calls[3].id, ticking);
    EXPECT_EQ(calls[4].id, 0u);
    // Playing an effect does not count as preloading it, so the ticking sound is absent.
    EXPECT_EQ(audio()->getPreloadedEffects(), (std::set<std::string>{"Click-2.wav"}));
}

TEST_F(AudioEngineTest, AMissingFilePlaysNothingAndReturnsZero) {
    EXPECT_EQ(audio()->playEffect("missing.wav"), 0u);
    EXPECT_TRUE(log.contains("effect missing.wav not found"));
    EXPECT_TRUE(audio()->getActiveEffects().empty());
    // A failed play is recorded as well, with the 0 it returned as its id. The fatal check on the
    // size guards the index that follows.
    ASSERT_EQ(audio()->getCalls().size(), 1u);
    EXPECT_EQ(audio()->getCalls()[0].id, 0u);

    audio()->playBackgroundMusic("missing.mp3", true);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, PauseAndResumeAllThenStopAll) {
    // Playing one file twice gives two effects with their own ids, so each can be queried and
    // paused separately.
    const unsigned a = audio()->playEffect("Click-2.wav");
    const unsigned b = audio()->playEffect("Click-2.wav");
    audio()->playBackgroundMusic("Ticking - 5s.wav", true);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());

    audio()->pauseBackgroundMusic();
    audio()->pauseAllEffects();
    // Paused music counts as not playing, just like stopped music; resuming makes the query true
    // again.
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio()->isEffectPaused(a));
    EXPECT_TRUE(audio()->isEffectPaused(b));

    audio()->resumeBackgroundMusic();
    audio()->resumeAllEffects();
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio()->isEffectPlaying(a));

    audio()->pauseEffect(a);
    EXPECT_TRUE(audio()->isEffectPaused(a));
    audio()->resumeEffect(a);
    EXPECT_TRUE(audio()->isEffectPlaying(a));

    audio()->stopAllEffects();
    audio()->stopBackgroundMusic(false);
    EXPECT_TRUE(audio()->getActiveEffects().empty());
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());

    // Calls that act on all effects appear as a single entry each, not one per effect, so the two
    // effects paused together add only one PAUSE_ALL_EFFECTS.
    std::vector<Op> ops;
    for (const auto& call : audio()->getCalls()) ops.push_back(call.op);
    EXPECT_EQ(ops, (std::vector<Op>{Op::PLAY_EFFECT, Op::PLAY_EFFECT, Op::PLAY_MUSIC, Op::PAUSE_MUSIC,
                                    Op::PAUSE_ALL_EFFECTS, Op::RESUME_MUSIC, Op::RESUME_ALL_EFFECTS, Op::PAUSE_EFFECT,
                                    Op::RESUME_EFFECT, Op::STOP_ALL_EFFECTS, Op::STOP_MUSIC}));
    audio()->clearCalls();
    EXPECT_TRUE(audio()->getCalls().empty());
}

TEST_F(AudioEngineTest, VolumesAreKeptWithinRange) {
    audio()->setEffectsVolume(0.25f);
    EXPECT_EQ(audio()->getEffectsVolume(), 0.25f);
    // Values outside 0 to 1 are clamped to the nearer end instead of being rejected: 4 becomes 1,
    // and -1 becomes 0 for the music.
    audio()->setEffectsVolume(4);
    EXPECT_EQ(audio()->getEffectsVolume(), 1.0f);
    audio()->setBackgroundMusicVolume(-1);
    EXPECT_EQ(audio()->getBackgroundMusicVolume(), 0.0f);
}
