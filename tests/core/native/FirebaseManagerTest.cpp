/*
 * Checks that analytics calls reach the activity's Java methods with the right names, signatures
 * and arguments, and that none is sent while Config says the server is not the default one. One
 * helper makes a call of each kind, so both cases run the same sequence. The server flag and the
 * crash reporter's state outlive a test, so the teardown puts them back.
 */
#include "core/config/Config.h"
#include "core/log/CrashlyticsManager.h"
#include "core/native/FirebaseManager.h"
#include "support/FakeJava.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using platform::JavaStringMap;
using platform::JavaValue;
using testing_support::FakeJava;
using testing_support::LogCapture;

class FirebaseManagerTest : public ::testing::Test {
protected:
    void SetUp() override { java.answerActivity(); }
    void TearDown() override {
        zv::Config::getInstance()->isDefaultServer = true;
        CrashlyticsManager::resetForTests();
    }

    // The order matters: the default-server test reads the recorded calls by index, with init at 0
    // and the user property at 4.
    void sendEverything() {
        FirebaseManager::init();
        FirebaseManager::setUserId("gam_42");
        FirebaseManager::logEvent("zv_levelup_won", {{"level", "3"}, {"category", "music"}});
        FirebaseManager::logScreen("HomeScreen");
        FirebaseManager::setUserProperty("avatar", "owl");
    }

    FakeJava java;
};

TEST_F(FirebaseManagerTest, DefaultServerSendsEachCallWithItsArguments) {
    sendEverything();
    const auto calls = java.calls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].method, "initFirebase");
    EXPECT_EQ(calls[0].signature, "()V");
    EXPECT_EQ(calls[1].method, "setFirebaseUserId");
    EXPECT_EQ(calls[1].args, std::vector<JavaValue>{JavaValue::string("gam_42")});
    EXPECT_EQ(calls[2].method, "logEventFirebase");
    EXPECT_EQ(calls[2].signature, "(Ljava/lang/String;Ljava/util/HashMap;)V");
    ASSERT_EQ(calls[2].args.size(), 2u);
    EXPECT_EQ(calls[2].args[0], JavaValue::string("zv_levelup_won"));
    // The order in which parameters are passed does not count: level was given first, and category
    // comes first in the expected map.
    EXPECT_EQ(calls[2].args[1].asStringMap(), (JavaStringMap{{"category", "music"}, {"level", "3"}}));
    EXPECT_EQ(calls[3].method, "logFirebaseScreen");
    EXPECT_EQ(calls[3].args, std::vector<JavaValue>{JavaValue::string("HomeScreen")});
    EXPECT_EQ(calls[4].method, "setFirebaseUserProperty");
    EXPECT_EQ(calls[4].args, (std::vector<JavaValue>{JavaValue::string("avatar"), JavaValue::string("owl")}));
    for (const auto& call : calls) EXPECT_EQ(call.classPath, "com/zevolant/game/AppActivity");
}

TEST_F(FirebaseManagerTest, EmptyParametersSendAnEmptyMap) {
    FirebaseManager::logEvent("zv_clicked_to_home", {});
    const auto calls = java.calls("logEventFirebase");
    ASSERT_EQ(calls.size(), 1u);
    // An event without parameters still carries a map as its second argument, so the same
    // two-argument Java method serves it.
    ASSERT_TRUE(calls[0].args.at(1).isStringMap());
    EXPECT_TRUE(calls[0].args[1].asStringMap().empty());
}

TEST_F(FirebaseManagerTest, NonDefaultServerSendsNoAnalyticsWhileCrashReportsWork) {
    // The flag is changed before init, so the empty call list covers the start of the analytics as
    // well as the events.
    zv::Config::getInstance()->isDefaultServer = false;
    sendEverything();
    EXPECT_TRUE(java.calls().empty());

    // Crash reports use the same activity class but do not look at the server flag, so all three
    // calls get through.
    CrashlyticsManager::init();
    CrashlyticsManager::setUserData("gam_42", "Nick");
    CrashlyticsManager::log("--- still reported");
    EXPECT_EQ(java.count("intiCrashlytic"), 1u);
    EXPECT_EQ(java.count("setCrashlyticUserData"), 1u);
    EXPECT_EQ(java.count("crashlyticLog"), 1u);
}

// With neither the fixture nor a fake Java part the class lookup fails. Each call has to return
// normally and leave only log lines.
TEST(FirebaseManagerWithoutJavaTest, EveryCallFallsBackToNothing) {
    LogCapture log;
    FirebaseManager::init();
    FirebaseManager::setUserId("id");
    FirebaseManager::logEvent("zv_x", {{"a", "b"}});
    FirebaseManager::logScreen("HomeScreen");
    FirebaseManager::setUserProperty("a", "b");
    EXPECT_TRUE(log.contains("class not found: com/zevolant/game/AppActivity"));
}

TEST_F(FirebaseManagerTest, MethodRaisingAnExceptionDoesNotDisturbTheNextCall) {
    // A Java exception left pending would make most further JNI calls invalid. The user id sent
    // afterwards shows that it was cleared, and the raising call itself still counts as made.
    java.raise("com/zevolant/game/AppActivity", "logFirebaseScreen", "(Ljava/lang/String;)V");
    FirebaseManager::logScreen("HomeScreen");
    FirebaseManager::setUserId("gam_1");
    EXPECT_EQ(java.count("logFirebaseScreen"), 1u);
    EXPECT_EQ(java.count("setFirebaseUserId"), 1u);
}

}  // namespace
