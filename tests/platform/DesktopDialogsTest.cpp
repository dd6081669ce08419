/*
 * Calls the desktop Java part through JniHelper, as game code does, and records what comes back
 * through the Java callback handlers. A test starts the part with settings, makes a call, checks
 * that nothing has been heard yet, and then runs a frame with step() to let the answer arrive.
 * Dialog answers come on the main thread, while the push token comes on another thread and has to
 * be waited for. The handlers are global to the platform, so the fixture sets them at its start
 * and clears them at its end.
 */
#include "platform/JavaCallbacks.h"
#include "platform/JavaClasses.h"
#include "platform/JniHelper.h"
#include "platform/desktop/DesktopJavaPart.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

namespace {

using platform::DesktopDialogs;
using platform::DesktopJavaPart;
using platform::JavaValue;
using platform::JniHelper;
using platform::JniMethodInfo;
using Answer = DesktopDialogs::AlertAnswer;

// The JNI descriptor of five strings in and one string back. The method is looked up by name and
// descriptor together, so both have to match what the Java part registered.
constexpr const char* kShowSignature =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)"
    "Ljava/lang/String;";

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One call of the alert handler, with the thread it came on, so that a test can check the thread
// after the fact.
struct Dismissal {
    std::string id;
    int code;
    std::thread::id thread;
};

// The desktop Java part driven by settings, with every callback recorded.
class DesktopDialogsTest : public testing_support::EngineFixture {
protected:
    DesktopDialogsTest() {
        platform::setAlertDidDismissHandler([this](const std::string& id, int code) {
            dismissals.push_back({id, code, std::this_thread::get_id()});
        });
        platform::setFeedbackDidDismissHandler([this](const std::string&, int, const std::string& text) {
            feedback.emplace_back(text, std::this_thread::get_id());
        });
    }
    // The handlers write to members of this object, so they are cleared before the members end.
    // java is declared before the recording vectors and therefore ends after them, when no handler
    // is left to reach them.
    ~DesktopDialogsTest() override { platform::clearJavaCallbackHandlers(); }

    // Both settings are taken by value, so a test can still compare with its own copy after the
    // part has started. Calling this again within a test replaces the running part.
    void start(DesktopDialogs::Settings dialogs, platform::DesktopPushMessaging::Settings push = {}) {
        DesktopJavaPart::Options options;
        options.folder = writablePath() + "java";
        options.dialogs = std::move(dialogs);
        options.push = std::move(push);
        java.reset();  // one Java part at a time: going, it unregisters its methods
        java = std::make_unique<DesktopJavaPart>(std::move(options));
    }
    static DesktopDialogs::Settings answering(Answer answer) {
        DesktopDialogs::Settings settings;
        settings.alertAnswer = answer;
        return settings;
    }

    // "showNativeAlert" as the game calls it: negative, positive, neutral texts.
    static std::string show(const std::string& negative, const std::string& positive, const std::string& neutral) {
        // The arguments go in the order title, message, negative, positive, neutral. An empty
        // button text means that the alert has no such button.
        JniMethodInfo info;
        EXPECT_TRUE(JniHelper::getStaticMethodInfo(info, platform::java::kNativeAlertClass, "showNativeAlert", kShowSignature));
        const JavaValue args[] = {JniHelper::newStringUTF("Title"), JniHelper::newStringUTF("Message"),
                                  JniHelper::newStringUTF(negative), JniHelper::newStringUTF(positive),
                                  JniHelper::newStringUTF(neutral)};
        // A failed call gives a fixed text in place of an id, so a comparison with an id shows the
        // failure without a crash on an empty optional.
        return JniHelper::callStaticStringMethod(info, args).value_or("<failed>");
    }
    static bool callVoid(const char* classPath, const char* method) {
        JniMethodInfo info;
        // False stands for a method that was not found as well as for a call that failed; info is
        // used only once the lookup has filled it.
        return JniHelper::getStaticMethodInfo(info, classPath, method, "()V") && JniHelper::callStaticVoidMethod(info);
    }

    std::unique_ptr<DesktopJavaPart> java;
    std::vector<Dismissal> dismissals;
    std::vector<std::pair<std::string, std::thread::id>> feedback;
    // Taken while the fixture is built, on the thread that also runs the test body and its step()
    // calls.
    const std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(DesktopDialogsTest, AlertsAreAnsweredAFrameLaterOnTheMainThreadWithTheSettingsButton) {
    struct Case {
        Answer answer;
        std::string negative, positive, neutral;
        std::optional<int> code;
    };
    // The codes are -1 for positive, -2 for negative and -3 for neutral. Where the wanted button
    // is missing, positive goes before negative: a neutral answer to "No" and "Yes" gives -1,
    // while a positive answer to a lone negative "OK" gives -2. With no button at all nothing can
    // answer, so the alert stays open as it does with Answer::Open.
    const std::vector<Case> cases = {
        {Answer::Positive, "No", "Yes", "Later", -1},
        {Answer::Negative, "No", "Yes", "Later", -2},
        {Answer::Neutral, "No", "Yes", "Later", -3},
        {Answer::Open, "No", "Yes", "Later", std::nullopt},
        // Without the settings' button the first one there answers.
        {Answer::Positive, "OK", "", "", -2},
        {Answer::Neutral, "No", "Yes", "", -1},
        {Answer::Negative, "", "", "Later", -3},
        {Answer::Positive, "", "", "", std::nullopt},
    };
    // The set outlives the Java part of each case, so ids have to differ between parts and not
    // just within one. An answer meant for an alert of an earlier part can then not be taken for a
    // newer one.
    std::set<std::string> ids;
    for (const auto& c : cases) {
        start(answering(c.answer));
        dismissals.clear();
        const std::string id = show(c.negative, c.positive, c.neutral);
        EXPECT_TRUE(ids.insert(id).second) << "id " << id << " given twice";
        EXPECT_TRUE(dismissals.empty());
        step();
        if (!c.code) {
            EXPECT_TRUE(dismissals.empty());
            // An assertion that stops the test, because the next line reads element 0.
            ASSERT_EQ(java->dialogs().openAlerts().size(), 1u);
            EXPECT_EQ(java->dialogs().openAlerts()[0].id, id);
            continue;
        }
        ASSERT_EQ(dismissals.size(), 1u) << c.negative << c.positive << c.neutral;
        EXPECT_EQ(dismissals[0].id, id);
        EXPECT_EQ(dismissals[0].code, *c.code);
        EXPECT_EQ(dismissals[0].thread, mainThread);
        EXPECT_TRUE(java->dialogs().openAlerts().empty());
    }
}

TEST_F(DesktopDialogsTest, AnOpenAlertIsClosedByDismissOrAnsweredLater) {
    start(answering(Answer::Open));
    const std::string first = show("No", "Yes", "");
    const std::string second = show("No", "Yes", "");
    EXPECT_TRUE(callVoid(platform::java::kNativeAlertClass, "dismissNativeAlert"));  // the one on top
    ASSERT_EQ(java->dialogs().openAlerts().size(), 1u);
    EXPECT_EQ(java->dialogs().openAlerts()[0].id, first);
    // The second alert was closed by the dismissal, so its id is no longer known and the answer is
    // refused.
    EXPECT_FALSE(java->dialogs().answerAlert(second, DesktopDialogs::kPositiveButton));

    EXPECT_TRUE(java->dialogs().answerAlert(first, DesktopDialogs::kNegativeButton));
    // answerAlert() returning true means that the answer was accepted, not that it was delivered;
    // the handler hears it in the next frame.
    EXPECT_TRUE(dismissals.empty());
    step();
    // One entry, not two: the alert closed by dismissNativeAlert reports nothing to the handler.
    ASSERT_EQ(dismissals.size(), 1u);
    EXPECT_EQ(dismissals[0].id, first);
    EXPECT_EQ(dismissals[0].code, -2);
    EXPECT_TRUE(callVoid(platform::java::kNativeAlertClass, "dismissNativeAlert"));  // nothing open: no harm
}

TEST_F(DesktopDialogsTest, AnAlertDismissedBeforeItsAnswerArrivesGetsNone) {
    start(answering(Answer::Positive));
    show("No", "Yes", "");
    // The settings' answer is already due for the next frame at this point. Dismissing has to
    // cancel it, or the game would hear of a button on an alert it had closed itself.
    EXPECT_TRUE(callVoid(platform::java::kNativeAlertClass, "dismissNativeAlert"));
    step();
    EXPECT_TRUE(dismissals.empty());
}

TEST_F(DesktopDialogsTest, TheFeedbackDialogClosesWithTheSettingsTextOrStaysOpen) {
    // An empty text and no text are different cases. The empty one closes the dialog and is
    // reported as "", while the missing one leaves the dialog open and reports nothing. The first
    // text holds a two-byte UTF-8 character, which has to come through unchanged.
    for (const std::optional<std::string>& text : {std::optional<std::string>("Great game \xC3\xA9"),
                                                   std::optional<std::string>(""), std::optional<std::string>()}) {
        DesktopDialogs::Settings settings;
        settings.feedbackText = text;
        start(settings);
        feedback.clear();
        JniMethodInfo info;
        ASSERT_TRUE(JniHelper::getStaticMethodInfo(info, platform::java::kFeedbackDialogClass, "showNativeFeedback",
                                                   "()Ljava/lang/String;"));
        // Checks only that the call gave a string; the optional is true even for an empty one.
        EXPECT_TRUE(JniHelper::callStaticStringMethod(info));
        EXPECT_TRUE(feedback.empty());
        step();
        if (!text) {
            EXPECT_TRUE(feedback.empty());
            continue;
        }
        ASSERT_EQ(feedback.size(), 1u);
        EXPECT_EQ(feedback[0].first, *text);
        EXPECT_EQ(feedback[0].second, mainThread);
    }
}

TEST_F(DesktopDialogsTest, TheClipboardKeepsTheLastCopyInMemory) {
    start({});
    JniMethodInfo info;
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(info, platform::java::kClipboardClass, "copyToClipboard",
                                               "(Ljava/lang/String;)Z"));
    // Two copies in a row show that the later one replaces the earlier one and is not added to it.
    // The second ends in a character of three UTF-8 bytes.
    for (const char* text : {"support@zevolant.test", "second \xE2\x9C\x93"}) {
        const JavaValue args[] = {JniHelper::newStringUTF(text)};
        EXPECT_EQ(JniHelper::callStaticBooleanMethod(info, args), std::optional<bool>(true));
        EXPECT_EQ(java->dialogs().clipboardText(), text);
    }
}

TEST_F(DesktopDialogsTest, ACopyGoesToTheClipboardWriterWhichSaysWhetherItWorked) {
    start({});
    JniMethodInfo info;
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(info, platform::java::kClipboardClass, "copyToClipboard",
                                               "(Ljava/lang/String;)Z"));
    for (const bool works : {true, false}) {
        std::vector<std::string> written;
        // The writer refers to a vector that lives for one round of the loop, and the next round
        // replaces it before copying again.
        java->dialogs().setClipboardWriter([&written, works](const std::string& text) {
            written.push_back(text);
            return works;
        });
        const JavaValue args[] = {JniHelper::newStringUTF("code 7")};
        // The Java call returns what the writer said, so a writer that fails gives an optional
        // holding false, which is not the same as an empty optional for a failed call.
        EXPECT_EQ(JniHelper::callStaticBooleanMethod(info, args), std::optional<bool>(works));
        EXPECT_EQ(written, std::vector<std::string>{"code 7"});
        // Holds in the failing round too: the text in memory is kept whether or not the writer
        // managed to pass it on.
        EXPECT_EQ(java->dialogs().clipboardText(), "code 7");
    }
    // The last writer still refers to a vector that ended with the loop, and the Java part lives
    // on until the fixture ends.
    java->dialogs().setClipboardWriter(nullptr);
}

TEST_F(DesktopDialogsTest, ThePushTokenComesFromTheSettingsOnAThreadOfItsOwnAndIsNeverLogged) {
    const std::string token = "fcm-desktop-0123456789abcdef";
    // The handler runs on the token thread while the test polls the same vector, so both sides
    // take this lock.
    std::mutex mutex;
    std::vector<std::pair<std::string, std::thread::id>> tokens;
    platform::setDeviceTokenHandler([&](const std::string& received) {
        std::lock_guard<std::mutex> lock(mutex);
        tokens.emplace_back(received, std::this_thread::get_id());
    });
    platform::DesktopPushMessaging::Settings push;
    push.pushToken = token;
    start({}, push);
    EXPECT_TRUE(callVoid(platform::java::kPushMessagingClass, "sendToken"));
    EXPECT_TRUE(waitFor([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return !tokens.empty();
    }));
    // Read before the reset, since the path is asked from the part that is about to end.
    const std::string logPath = java->logPath();
    java.reset();  // joins the token thread
    // From here the vector is read without the lock, because the thread that wrote to it has been
    // joined.
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].first, token);
    EXPECT_NE(tokens[0].second, mainThread);

    // Two places are searched for the token: the captured log here and the Java part's own log
    // file below. The file has to tell that a token was sent without showing it.
    for (const auto& line : log().lines()) EXPECT_EQ(line.find(token), std::string::npos) << line;
    const std::string written = readFile(logPath);
    EXPECT_NE(written.find("push: token asked; sent"), std::string::npos) << written;
    EXPECT_EQ(written.find(token), std::string::npos) << written;
}

TEST_F(DesktopDialogsTest, WithoutATokenSetSendTokenAnswersNothing) {
    int received = 0;
    platform::setDeviceTokenHandler([&](const std::string&) { ++received; });
    start({});
    EXPECT_TRUE(callVoid(platform::java::kPushMessagingClass, "sendToken"));
    // Ending the part before the count is read means that a token still on its way would have been
    // counted, and that no other thread can touch the plain int.
    java.reset();
    EXPECT_EQ(received, 0);
    EXPECT_TRUE(log().contains("no push token is set; none sent"));
}

TEST_F(DesktopDialogsTest, ReferrerAndOpeningNotificationAreHandedOverAtStart) {
    std::vector<std::pair<std::string, std::string>> referrers;
    std::vector<std::string> payloads;
    platform::setReferrerHandler([&](const std::string& key, const std::string& text) { referrers.emplace_back(key, text); });
    platform::setOpenAppNotificationDataHandler([&](const std::string& payload) { payloads.push_back(payload); });
    platform::DesktopPushMessaging::Settings push;
    push.referrers = {{"utm_source", "desktop"}, {"utm_campaign", "winter"}};
    push.openAppNotificationData = "{\"command\":\"openGame\",\"gameId\":\"12\"}";
    start({}, push);
    // Starting the part hands over nothing by itself. The data waits for deliverLaunchData(),
    // which gives the game time to set its handlers.
    EXPECT_TRUE(referrers.empty());
    java->deliverLaunchData();
    // The pairs arrive in the order of the settings, with one handler call for each.
    EXPECT_EQ(referrers, push.referrers);
    EXPECT_EQ(payloads, std::vector<std::string>{*push.openAppNotificationData});

    // The vectors are not cleared for this second part, so counts that stay at 2 and 1 prove that
    // empty settings call neither handler.
    platform::DesktopPushMessaging::Settings none;
    start({}, none);
    java->deliverLaunchData();
    EXPECT_EQ(referrers.size(), 2u);
    EXPECT_EQ(payloads.size(), 1u);
}

}  // namespace
