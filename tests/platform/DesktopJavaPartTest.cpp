/*
 * Runs DesktopJavaPart in a temporary folder and checks its answers about app and machine, the
 * device id it keeps on disk, and the log lines it writes for calls to the activity class. The
 * calls go through JniHelper, which finds the methods that the part registers while it lives. The
 * machine files it reads are pointed into the same folder, so a test decides whether they exist
 * and what they say. They are written before the part is made, so it finds them whenever it reads
 * them.
 */
#include "platform/JavaClasses.h"
#include "platform/JavaRegistry.h"
#include "platform/JniHelper.h"
#include "platform/desktop/DesktopJavaPart.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using platform::DesktopJavaPart;
using platform::JavaValue;
using platform::JniHelper;
using platform::JniMethodInfo;
using testing_support::LogCapture;
using testing_support::TempDir;

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces what the file held. The stream is a temporary that closes at the end of the statement,
// so the text can be read back at once.
void writeFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// Empty both when the method is not registered and when the call fails, so comparing with a filled
// optional covers the two together.
std::optional<std::string> askAppInfo(const char* method) {
    JniMethodInfo info;
    if (!JniHelper::getStaticMethodInfo(info, platform::java::kAppInfoClass, method, "()Ljava/lang/String;"))
        return std::nullopt;
    return JniHelper::callStaticStringMethod(info);
}

// True only if the method was found and ran without a Java exception; the test of the thrown
// exception relies on this.
bool callActivity(const char* method, const char* signature, platform::JavaArgs args = {}) {
    JniMethodInfo info;
    return JniHelper::getStaticMethodInfo(info, platform::java::kActivityClass, method, signature) &&
           JniHelper::callStaticVoidMethod(info, args);
}

class DesktopJavaPartTest : public ::testing::Test {
protected:
    // The machine files are missing until a test writes them, and the part's own folder is missing
    // too until the part or a test makes it.
    DesktopJavaPart::Options options() {
        DesktopJavaPart::Options o;
        o.folder = dir.file("writable");
        o.osReleasePath = dir.file("os-release");
        o.productNamePath = dir.file("product_name");
        return o;
    }
    TempDir dir;
};

TEST_F(DesktopJavaPartTest, AnswersAppInformationFromTheBuildAndTheMachine) {
    // Both names are given to show which one counts: the answer carries the value of PRETTY_NAME,
    // without its quotes, in brackets after the kernel's part.
    writeFile(dir.file("os-release"), "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
    writeFile(dir.file("product_name"), "Test Box 3000\n");
    DesktopJavaPart java(options());

    EXPECT_EQ(askAppInfo("getAppVersion"), std::optional<std::string>(ZV_APP_VERSION));
    const std::string os = askAppInfo("getOSVersion").value_or("");
    // rfind with position 0 can match only at the very start, so this is a test for a prefix.
    EXPECT_EQ(os.rfind("Linux ", 0), 0u) << os;
    EXPECT_NE(os.find("(Debian GNU/Linux 12 (bookworm))"), std::string::npos) << os;
    const std::string model = askAppInfo("getDeviceRealType").value_or("");
    // The file ends in a newline, which has to be dropped: "Test Box 3000" is followed directly by
    // a space and the bracket.
    EXPECT_EQ(model.rfind("Test Box 3000 (", 0), 0u) << model;
    EXPECT_EQ(askAppInfo("getDeviceID"), std::optional<std::string>(java.deviceId()));
    EXPECT_EQ(java.deviceId().size(), 32u);
}

TEST_F(DesktopJavaPartTest, MissingMachineFilesStillGiveAnswers) {
    DesktopJavaPart java(options());
    // With no release file the bracketed part is left out as a whole, not written empty.
    EXPECT_EQ(java.osVersion().find("("), std::string::npos);
    EXPECT_EQ(java.deviceModel().rfind("Linux desktop (", 0), 0u);
}

TEST_F(DesktopJavaPartTest, DeviceIdIsMadeOnceAndKept) {
    std::string first;
    {
        // The inner block ends this part before the next one is made, so the second can know the
        // id only from the file.
        DesktopJavaPart java(options());
        first = java.deviceId();
    }
    DesktopJavaPart again(options());
    EXPECT_EQ(again.deviceId(), first);
    // The file holds the id and one newline, and reading it back must not make that newline part
    // of the id.
    EXPECT_EQ(readFile(dir.file("writable/") + DesktopJavaPart::kDeviceIdFile), first + "\n");
}

TEST_F(DesktopJavaPartTest, DamagedDeviceIdFileIsReplaced) {
    // The part has not run yet and an output stream makes no folders, so without this line the
    // damaged file would not be written.
    std::filesystem::create_directories(dir.file("writable"));
    const std::string path = dir.file("writable/") + DesktopJavaPart::kDeviceIdFile;
    writeFile(path, "not an id");
    // Capturing starts before the part is made, so a line logged in its constructor is caught as
    // well.
    LogCapture log;
    DesktopJavaPart java(options());
    EXPECT_NE(java.deviceId(), "not an id");
    EXPECT_EQ(java.deviceId().size(), 32u);
    EXPECT_TRUE(log.contains("is not valid; making a new id"));
    EXPECT_EQ(readFile(path), java.deviceId() + "\n");
}

TEST_F(DesktopJavaPartTest, WritesCrashReportAnalyticsAndNotificationCallsAsLines) {
    DesktopJavaPart java(options());
    EXPECT_TRUE(callActivity("intiCrashlytic", "()V"));
    // The message holds a real newline. It is written as a backslash and an n, so that one call
    // stays one line in the file.
    const JavaValue log[] = {JniHelper::newStringUTF("line one\nline two")};
    EXPECT_TRUE(callActivity("crashlyticLog", "(Ljava/lang/String;)V", log));
    const JavaValue user[] = {JniHelper::newStringUTF("game_42"), JniHelper::newStringUTF("Nick")};
    EXPECT_TRUE(callActivity("setCrashlyticUserData", "(Ljava/lang/String;Ljava/lang/String;)V", user));
    JavaValue params = JniHelper::newHashMap();
    params.put("where", "home");
    const JavaValue event[] = {JniHelper::newStringUTF("zv_clicked_to_home"), params};
    EXPECT_TRUE(callActivity("logEventFirebase", "(Ljava/lang/String;Ljava/util/HashMap;)V", event));
    const JavaValue screen[] = {JniHelper::newStringUTF("HomeScreen")};
    EXPECT_TRUE(callActivity("logFirebaseScreen", "(Ljava/lang/String;)V", screen));
    EXPECT_TRUE(callActivity("cancelAllNotification", "()V"));

    // Read while the part is still alive, so the lines have to be in the file by the time each
    // call has returned.
    const std::string text = readFile(java.logPath());
    // Each text begins with a space and ends with a newline: it fixes the end of a line and leaves
    // open what stands before it. The map is expected as {where=home}.
    for (const char* expected :
         {" crash: init\n", " crash: log line one\\nline two\n", " crash: user game_42 Nick\n",
          " analytics: event zv_clicked_to_home {where=home}\n", " analytics: screen HomeScreen\n",
          " notification: cancel all\n"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
}

TEST_F(DesktopJavaPartTest, TestExceptionIsRaisedAsAJavaException) {
    DesktopJavaPart java(options());
    LogCapture log;
    // The exception shows up as a failed call. The check after it makes sure that none is left
    // pending, which would disturb the next call.
    EXPECT_FALSE(callActivity("crashliticThrowException", "()V"));
    EXPECT_FALSE(platform::JavaRegistry::exceptionCheck());
    EXPECT_TRUE(log.contains("Java exception in com/zevolant/game/AppActivity.crashliticThrowException"));
    // Unlike the call above, this one succeeds: it raises no exception, and the test goes on
    // running.
    EXPECT_TRUE(callActivity("crashliticCrash", "()V"));
}

TEST_F(DesktopJavaPartTest, UnregistersWhenDestroyed) {
    { DesktopJavaPart java(options()); }
    // The registry is shared by the whole process. Methods left in it would call into a part that
    // has ended and would get in the way of the next one.
    EXPECT_FALSE(platform::JavaRegistry::hasClass(platform::java::kActivityClass));
    EXPECT_FALSE(platform::JavaRegistry::hasClass(platform::java::kAppInfoClass));
    // The clipboard's class path is a std::string and the others are plain pointers, so c_str()
    // gives the list one common type. Each is then copied into a string for the lookup.
    for (const std::string classPath : {platform::java::kNativeAlertClass, platform::java::kFeedbackDialogClass,
                                        platform::java::kClipboardClass.c_str(), platform::java::kPushMessagingClass})
        EXPECT_FALSE(platform::JavaRegistry::hasClass(classPath)) << classPath;
}

}  // namespace
