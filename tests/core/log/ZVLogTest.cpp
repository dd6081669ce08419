/*
 * Checks that a ZV_LOG line goes two ways: as plain text to the engine log, and with a
 * "<function:line> " prefix to the Java crash reporter. The second way opens only once
 * CrashlyticsManager::init has found its Java method, so the fixture resets that state around each
 * test. A fake Java part records calls with their arguments and thread, while a log capture holds
 * the engine's lines, and the tests compare the two halves.
 */
#include "core/log/CrashlyticsManager.h"
#include "core/log/ZVLog.h"
#include "platform/JavaClasses.h"
#include "support/FakeJava.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using platform::JavaValue;
using testing_support::FakeJava;
using testing_support::LogCapture;

class ZVLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The manager's state is static and outlives a test, so it is reset here and again in
        // TearDown; otherwise an init in one test would open the crash log for the next.
        CrashlyticsManager::resetForTests();
        java.answerActivity();
    }
    void TearDown() override { CrashlyticsManager::resetForTests(); }

    std::vector<std::string> crashLines() const {
        std::vector<std::string> lines;
        for (const auto& call : java.calls("crashlyticLog")) lines.push_back(call.args.at(0).asString());
        return lines;
    }

    LogCapture log;
    FakeJava java;
};

}  // namespace

namespace logprobe {

// Logs one step and tells where it was logged.
int progressStep(const char** function) {
    *function = __PRETTY_FUNCTION__;
    // The number is taken from the line just above the ZV_LOG call, so nothing may be put between
    // the two.
    const int line = __LINE__ + 1;
    ZV_LOG("--- api call: %s", "getGame");
    return line;
}

}  // namespace logprobe

namespace {

TEST_F(ZVLogTest, LinesBeforeInitReachOnlyTheEngineLog) {
    ZV_LOG("--- early %d", 1);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"--- early 1"});
    EXPECT_EQ(java.count("crashlyticLog"), 0u);

    CrashlyticsManager::init();
    EXPECT_EQ(java.count("intiCrashlytic"), 1u);
    ZV_LOG("--- late %d", 2);
    ASSERT_EQ(crashLines().size(), 1u);
    // Only the end of the prefix is matched here; the exact function and line have their own test.
    EXPECT_NE(crashLines()[0].find("> --- late 2"), std::string::npos);
}

TEST_F(ZVLogTest, CrashReportHalfCarriesFunctionAndLineEngineHalfDoesNot) {
    CrashlyticsManager::init();
    const char* function = nullptr;
    const int line = logprobe::progressStep(&function);
    // The full signature can be compared as fixed text because the function lives in a named
    // namespace. Compilers spell an unnamed one differently.
    EXPECT_EQ(std::string(function), "int logprobe::progressStep(const char**)");
    EXPECT_EQ(crashLines(), std::vector<std::string>{"<int logprobe::progressStep(const char**):" +
                                                     std::to_string(line) + "> --- api call: getGame"});
    EXPECT_EQ(log.lines(), std::vector<std::string>{"--- api call: getGame"});
}

TEST_F(ZVLogTest, FormatWithoutArgumentsAndInsideALambda) {
    CrashlyticsManager::init();
    std::string lambdaName;
    int lambdaLine = 0;
    const int line = __LINE__ + 1;
    ZV_LOG("--- app reinit");
    auto step = [&] {
        // Inside the lambda this macro names the lambda's call operator, not the test body, so the
        // expected name has to be read in here.
        lambdaName = __PRETTY_FUNCTION__;
        lambdaLine = __LINE__ + 1;
        ZV_LOG("keyboard.back.press isTransitionPerforming() return");
    };
    step();
    const auto lines = crashLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "<" + std::string(__PRETTY_FUNCTION__) + ":" + std::to_string(line) + "> --- app reinit");
    EXPECT_EQ(lines[1], "<" + lambdaName + ":" + std::to_string(lambdaLine) +
                            "> keyboard.back.press isTransitionPerforming() return");
    EXPECT_NE(lambdaName.find("lambda"), std::string::npos) << lambdaName;
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"--- app reinit",
                                                     "keyboard.back.press isTransitionPerforming() return"}));
}

TEST_F(ZVLogTest, LongTextIsPassedWhole) {
    CrashlyticsManager::init();
    std::string reply = "{\"result\":\"";
    // The text is far longer than a usual fixed format buffer, so any cutting on the way would
    // show.
    reply.append(200000, 'x');
    reply += "\"}";
    ZV_LOG("--- reply: %s", reply.c_str());
    CrashlyticsManager::log("raw %s", reply.c_str());

    const auto lines = crashLines();
    ASSERT_EQ(lines.size(), 2u);
    // The prefix varies in length, so the line is compared from its end: 11 is the length of "---
    // reply: ", which is added to the length of the reply.
    EXPECT_EQ(lines[0].substr(lines[0].size() - reply.size() - 11), "--- reply: " + reply);
    // A direct call to the manager adds no prefix, and the engine log checked below has no line
    // for it.
    EXPECT_EQ(lines[1], "raw " + reply);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"--- reply: " + reply});
}

TEST_F(ZVLogTest, ArgumentsAreEvaluatedOnce) {
    CrashlyticsManager::init();
    int counter = 0;
    // The text goes to two places, so a macro that expanded its arguments twice would leave the
    // counter at 2 and could give the halves different numbers.
    ZV_LOG("--- counter %d", ++counter);
    EXPECT_EQ(counter, 1);
    ASSERT_EQ(crashLines().size(), 1u);
    EXPECT_NE(crashLines()[0].find("--- counter 1"), std::string::npos);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"--- counter 1"});
}

TEST_F(ZVLogTest, LinesFromAnotherThreadReachTheJavaPartOnThatThread) {
    CrashlyticsManager::init();
    std::thread worker([] { ZV_LOG("--- from worker"); });
    // The id has to be read before join, because a joined thread object reports the id of no
    // thread.
    const std::thread::id workerId = worker.get_id();
    worker.join();
    const auto calls = java.calls("crashlyticLog");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].thread, workerId);
}

TEST_F(ZVLogTest, InitWithoutItsMethodDropsLaterCrashCallsButNotUserData) {
    const std::string activity = platform::java::kActivityClass;
    // Only the init method is taken away. The other activity methods still answer, so zero counts
    // below mean the calls were held back in the C++ part.
    java.remove(activity, "intiCrashlytic", "()V");
    CrashlyticsManager::init();
    EXPECT_FALSE(CrashlyticsManager::isInitialised());
    EXPECT_TRUE(log.contains("static method not found: com/zevolant/game/AppActivity.intiCrashlytic ()V"));

    ZV_LOG("--- dropped");
    CrashlyticsManager::log("dropped too");
    CrashlyticsManager::crash();
    CrashlyticsManager::throwException();
    // User data does not depend on a successful init, so this call goes through.
    CrashlyticsManager::setUserData("game_7", "Nick");
    EXPECT_EQ(java.count("crashlyticLog"), 0u);
    EXPECT_EQ(java.count("crashliticCrash"), 0u);
    EXPECT_EQ(java.count("crashliticThrowException"), 0u);
    const auto user = java.calls("setCrashlyticUserData");
    ASSERT_EQ(user.size(), 1u);
    EXPECT_EQ(user[0].signature, "(Ljava/lang/String;Ljava/lang/String;)V");
    EXPECT_EQ(user[0].args, (std::vector<JavaValue>{JavaValue::string("game_7"), JavaValue::string("Nick")}));
}

TEST_F(ZVLogTest, CrashCallsWorkAfterInitAndRaisingInitStillCounts) {
    const std::string activity = platform::java::kActivityClass;
    // An exception thrown by the init method still means that the method was found, so the manager
    // counts as initialised and later calls are sent.
    java.raise(activity, "intiCrashlytic", "()V");
    CrashlyticsManager::init();
    EXPECT_TRUE(CrashlyticsManager::isInitialised());
    CrashlyticsManager::crash();
    CrashlyticsManager::throwException();
    EXPECT_EQ(java.count("crashliticCrash"), 1u);
    EXPECT_EQ(java.count("crashliticThrowException"), 1u);
}

TEST_F(ZVLogTest, WithoutAnyJavaPartEverythingFallsBackQuietly) {
    // Init itself succeeds here, so the line is really tried on the Java side. The missing method
    // is reported in the engine log, and the engine half still prints.
    java.remove(platform::java::kActivityClass, "crashlyticLog", "(Ljava/lang/String;)V");
    CrashlyticsManager::init();
    ZV_LOG("--- still printed %d", 3);
    EXPECT_TRUE(log.contains("--- still printed 3"));
    EXPECT_TRUE(log.contains("static method not found: com/zevolant/game/AppActivity.crashlyticLog"));
}

}  // namespace
