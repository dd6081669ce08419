#include "core/flow/PreloadTool.h"

#include "engine/app/Director.h"
#include "engine/app/Scheduler.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testing_support::LogCapture;
using zv::Callback;
using zv::PreloadTool;

// An owner whose load function keeps each started load's two callbacks until
// the test answers it.
class PreloadToolTest : public ::testing::Test {
protected:
    struct PendingLoad {
        Callback success;
        Callback failure;
    };

    void SetUp() override {
        tool.setLoadFunction([this](const Callback& success, const Callback& failure) {
            loads.push_back({success, failure});
        });
        tool.setLoadFailedListener([this](void* arg) {
            EXPECT_EQ(nullptr, arg);
            calls.push_back("failed");
        });
    }

    Callback recorder(const std::string& name) {
        return [this, name](void* arg) {
            EXPECT_EQ(nullptr, arg);
            calls.push_back(name);
        };
    }

    // One letter a step: p = preload, 1/2 = load(cb1/cb2), n =
    // notifyListeners, L = setLoadListener(listener), F = a failed listener
    // that calls load(cb3), s/f + digit = answer that load with success or
    // failure, e.g. "p 1 s0".
    void run(const std::string& script) {
        std::istringstream steps(script);
        std::string step;
        int value = 42;
        while (steps >> step) {
            if (step == "p") {
                tool.preload();
            } else if (step == "1" || step == "2") {
                tool.load(recorder("cb" + step));
            } else if (step == "n") {
                tool.notifyListeners();
            } else if (step == "L") {
                tool.setLoadListener(recorder("listener"));
            } else if (step == "F") {
                tool.setLoadFailedListener([this](void*) {
                    calls.push_back("failed");
                    tool.load(recorder("cb3"));
                });
            } else {
                PendingLoad& load = loads.at(static_cast<size_t>(std::stoi(step.substr(1))));
                (step[0] == 's' ? load.success : load.failure)(&value);
            }
        }
    }

    static std::string stateOf(PreloadTool& t) {
        return t.isWaiting() ? "waiting" : t.isWaitingEnded() ? "loaded" : "idle";
    }

    LogCapture log;
    PreloadTool tool;
    std::vector<PendingLoad> loads;
    std::vector<std::string> calls;
};

struct PreloadCase {
    const char* id;
    const char* script;
    std::vector<std::string> calls;
    size_t loadsStarted;
    const char* state;
};

void PrintTo(const PreloadCase& c, std::ostream* out) { *out << c.script; }

class PreloadStates : public PreloadToolTest, public ::testing::WithParamInterface<PreloadCase> {};

TEST_P(PreloadStates, FollowsTheStateTable) {
    const PreloadCase& c = GetParam();
    run(c.script);
    EXPECT_EQ(c.calls, calls);
    EXPECT_EQ(c.loadsStarted, loads.size());
    EXPECT_EQ(c.state, stateOf(tool));
}

const PreloadCase kPreloadCases[] = {
    {"NothingYet", "", {}, 0, "idle"},
    {"PreloadRunning", "p", {}, 1, "waiting"},
    {"PreloadEndedNobodyAsked", "p s0", {}, 1, "loaded"},
    {"LoadAfterPreloadEnded", "p s0 1", {"cb1"}, 1, "idle"},
    {"SecondLoadRunsItsOwn", "p s0 1 2", {"cb1"}, 2, "idle"},
    {"SecondLoadOwnAnswer", "p s0 1 2 s1", {"cb1", "cb2"}, 2, "idle"},
    {"LoadWhilePreloadRuns", "p 1", {}, 1, "waiting"},
    {"LoadWaitsForPreload", "p 1 s0", {"cb1"}, 1, "idle"},
    {"OnlyTheLastWaiterIsCalled", "p 1 2 s0", {"cb2"}, 1, "idle"},
    {"TwoPreloadsFirstSuccessServes", "p p 1 s1", {"cb1"}, 2, "idle"},
    {"TwoPreloadsLaterSuccessLeavesLoaded", "p p 1 s1 s0", {"cb1"}, 2, "loaded"},
    {"LoadWithoutPreload", "1", {}, 1, "idle"},
    {"LoadWithoutPreloadAnswered", "1 s0", {"cb1"}, 1, "idle"},
    {"OwnLoadFails", "1 f0", {"failed"}, 1, "idle"},
    {"PreloadFailsWhileWaiting", "p 1 f0", {"failed"}, 1, "idle"},
    {"PreloadFailsNobodyWaits", "p f0", {}, 1, "idle"},
    {"AfterFailedPreloadLoadStartsNew", "p f0 1 s1", {"cb1"}, 2, "idle"},
    {"SecondAnswerOfOneLoadIgnored", "p 1 s0 s0 f0", {"cb1"}, 1, "idle"},
    // A preload started while an own load runs keeps its waiting caller
    // when the own load answers.
    {"OwnLoadAnswerKeepsPreloadWaiter", "1 p 2 s0 s1", {"cb1", "cb2"}, 2, "idle"},
    // A waiting caller is called once, also when told before the preload
    // ends; the preload's end then finds nobody waiting.
    {"NotifyThenSuccess", "p 1 n s0", {"cb1"}, 1, "loaded"},
    {"NotifyThenSuccessThenLoad", "p 1 n s0 2", {"cb1", "cb2"}, 1, "idle"},
    {"NotifyTwice", "p 1 n n", {"cb1"}, 1, "idle"},
    // A listener nobody waited on is told and leaves the result loaded.
    {"LoadListenerNobodyWaitedOn", "p L s0", {"listener"}, 1, "loaded"},
    {"LoadAfterLoadListenerAnswersAtOnce", "p L s0 1", {"listener", "cb1"}, 1, "idle"},
    {"PreloadDropsTheLoadListener", "L p s0", {}, 1, "loaded"},
    // The failed listener is told while the preload still runs: its load
    // waits for that preload and is dropped with it.
    {"FailedListenerThatLoads", "F p 1 f0", {"failed"}, 1, "idle"},
    {"FailedListenerThatLoadsThenLoad", "F p 1 f0 2 s1", {"failed", "cb2"}, 2, "idle"},
};

INSTANTIATE_TEST_SUITE_P(PreloadTool, PreloadStates, ::testing::ValuesIn(kPreloadCases),
                         [](const ::testing::TestParamInfo<PreloadCase>& info) { return info.param.id; });

TEST_F(PreloadToolTest, FailuresAreLogged) {
    run("p f0");
    EXPECT_TRUE(log.contains("PreloadTool preload failed"));
    run("1 f1");
    EXPECT_TRUE(log.contains("PreloadTool load failed"));
}

TEST_F(PreloadToolTest, CallbackThatPreloadsAgainKeepsTheNewPreload) {
    tool.preload();
    tool.load([this](void*) {
        calls.push_back("cb");
        tool.preload();  // the next result, ahead of need
    });
    loads.at(0).success(nullptr);
    EXPECT_EQ(std::vector<std::string>{"cb"}, calls);
    ASSERT_EQ(2u, loads.size());
    EXPECT_TRUE(tool.isWaiting());
    loads.at(1).success(nullptr);
    EXPECT_TRUE(tool.isWaitingEnded());
    tool.load(recorder("next"));
    EXPECT_EQ((std::vector<std::string>{"cb", "next"}), calls);
}

TEST_F(PreloadToolTest, CallbacksMayLoadAgainOnTheSameTool) {
    // Loaded state: the callback runs inside load() and loads again.
    run("p s0");
    tool.load([this](void*) {
        calls.push_back("outer");
        tool.load(recorder("inner"));
    });
    ASSERT_EQ(2u, loads.size());
    loads.at(1).success(nullptr);
    EXPECT_EQ((std::vector<std::string>{"outer", "inner"}), calls);
}

TEST_F(PreloadToolTest, LoadFunctionThatAnswersAtOnceMayUseTheTool) {
    tool.setLoadFunction([this](const Callback& success, const Callback&) {
        loads.push_back({});
        success(nullptr);
    });
    tool.load([this](void*) {
        calls.push_back("first");
        if (loads.size() == 1) tool.load(recorder("second"));
    });
    EXPECT_EQ((std::vector<std::string>{"first", "second"}), calls);
    tool.preload();
    EXPECT_TRUE(tool.isWaitingEnded());
}

TEST_F(PreloadToolTest, LoadFunctionReplacedWhileItRuns) {
    bool replacedRan = false;
    tool.setLoadFunction([this, &replacedRan](const Callback& success, const Callback&) {
        // The running function object must survive its own replacement.
        tool.setLoadFunction([&replacedRan](const Callback& s, const Callback&) {
            replacedRan = true;
            s(nullptr);
        });
        success(nullptr);
    });
    tool.load(recorder("first"));
    tool.load(recorder("second"));
    EXPECT_TRUE(replacedRan);
    EXPECT_EQ((std::vector<std::string>{"first", "second"}), calls);
}

TEST_F(PreloadToolTest, StepOperations) {
    tool.setLoadListener(recorder("listener"));
    tool.notifyListeners();
    tool.startWaiting();
    EXPECT_TRUE(tool.isWaiting());
    tool.endWaiting();
    EXPECT_TRUE(tool.isWaitingEnded());
    tool.loadFailed();
    EXPECT_EQ("idle", stateOf(tool));
    tool.notifyListeners();  // emptied by the reset
    EXPECT_EQ(std::vector<std::string>{"listener"}, calls);
}

TEST_F(PreloadToolTest, WithoutLoadFunctionNothingBreaks) {
    PreloadTool bare;
    bare.preload();
    EXPECT_FALSE(bare.isWaiting());
    bool called = false;
    bare.load([&](void*) { called = true; });
    EXPECT_FALSE(called);
}

// A load that answers half a second later on the engine's clock, as the
// models' loads answer from the main thread.
class PreloadToolTimingTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        tool.setLoadFunction([this](const Callback& success, const Callback&) {
            const int load = ++loads;
            director().getScheduler()->schedule(
                [this, success, load](float) {
                    stock.push_back(load);
                    success(nullptr);
                },
                this, 0.0f, 0u, 0.5f, false, "load" + std::to_string(load));
        });
    }

    uint64_t frame() const { return director().getTotalFrames(); }

    PreloadTool tool;
    int loads = 0;
    std::vector<int> stock;
    std::vector<std::string> calls;
};

TEST_F(PreloadToolTimingTest, CallbackThatPreloadsTheNextResult) {
    tool.preload();
    advance(0.2);
    tool.load([this](void*) {
        calls.push_back("first@" + std::to_string(frame()));
        tool.preload();  // the next game's data, ahead of need
    });
    EXPECT_TRUE(calls.empty());
    advance(0.4);
    // The preload made before frame 1 answers in frame 30.
    EXPECT_EQ(std::vector<std::string>{"first@30"}, calls);
    EXPECT_TRUE(tool.isWaiting());
    advance(1.0);
    EXPECT_TRUE(tool.isWaitingEnded());
    tool.load([this](void*) { calls.push_back("second@" + std::to_string(frame())); });
    EXPECT_EQ((std::vector<std::string>{"first@30", "second@96"}), calls);
    EXPECT_EQ((std::vector<int>{1, 2}), stock);
    EXPECT_EQ(2, loads);
    EXPECT_FALSE(tool.isWaiting());
}

}  // namespace
