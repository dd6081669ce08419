/*
 * Runs host scripts against the game's real root screen and checks the exit status, the failure
 * text, the progress reports and the effects on widgets. A test brings up a state, parses a source
 * and lets the runner advance frames until the steps are done or one fails. Two clocks matter:
 * limits on waits are in virtual game time, while network transfers and the cap on a step are in
 * real time. Touch and key listeners placed ahead of the widgets record what the runner injects.
 */
#include "desktop/script/ScriptRunner.h"

#include "desktop/StateShow.h"
#include "desktop/script/ScriptViews.h"

#include "support/EngineFixture.h"
#include "support/TestCertificates.h"
#include "support/TestHttpsServer.h"
#include "support/TempDir.h"

#include "accountscreens/SignUp2ScreenCtrl.h"
#include "accountscreens/SignUp2ScreenView.h"
#include "api/HttpClient.h"
#include "core/config/Config.h"
#include "platform/JavaCallbacks.h"
#include "platform/JavaClasses.h"
#include "platform/JniHelper.h"
#include "platform/desktop/DesktopJavaPart.h"
#include "screens/root/AppScreen.h"
#include "screens/root/AppScreenCtrl.h"
#include "ui/buttons/CommonButtonWithLogo.h"
#include "ui/input/ZVEditBox.h"

#include "engine/app/Director.h"
#include "engine/base/Clock.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "app/root/AppScreenView.h"
#include "app/root/AppScreenViewCtrls.h"

#include <png.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using desktop::HostScript;
using desktop::ScriptRunner;
using testing_support::EngineFixture;

constexpr double kShowLimit = 60;  // virtual seconds for a chain of transitions

// The root screen at a small phone's size, a script run against it, every
// touch-began point recorded before any widget sees it.
class ScriptRunnerTest : public EngineFixture {
protected:
    // The root screen's controller is shared by the process, so it is reset before and after each
    // test to keep one test's screen out of the next.
    ScriptRunnerTest() : EngineFixture(engine::Size(360, 640)) { zv::AppScreenCtrl::resetForTesting(); }
    ~ScriptRunnerTest() override {
        // The listener's callback captures this fixture, so it must leave the dispatcher before
        // the fixture's members are destroyed.
        if (touches_) director().getEventDispatcher()->removeEventListener(touches_);
        // The configuration is another process-wide object; its scale goes back to the default
        // vector so that the next test does not inherit this screen size.
        zv::Config::getInstance()->backgroundScale = engine::Vec2();
        zv::AppScreenCtrl::resetForTesting();
    }

    // Steps frames until the state is reached or the virtual limit runs out, so it does not depend
    // on the machine's speed. Its assertions are fatal only inside this helper; the calling test
    // goes on after one fails.
    void show(const std::string& state) {
        desktop::StateShow shower(state);
        ASSERT_TRUE(shower.start()) << state;
        for (double t = 0; t < kShowLimit && !shower.update(); t += kFrame) step();
        ASSERT_TRUE(shower.done()) << state;
    }

    // Returning false leaves the touch unclaimed, so it goes on to the widgets as if nobody had
    // listened. Only one listener is remembered for removal, so call this once in a test.
    void recordTouches() {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
            touched.push_back(touch->getLocation());
            return false;
        };
        director().getEventDispatcher()->addEventListenerWithFixedPriority(listener, -1000);
        touches_ = listener;
    }

    // Parses and runs; the status.
    int run(const std::string& source, ScriptRunner::Options options = {}) {
        HostScript script;
        std::string error;
        // A fatal assertion cannot be used in a function that returns a value, so a parse failure
        // is recorded and the run still goes ahead.
        EXPECT_TRUE(HostScript::parse(source, script, error)) << error;
        // A report callback passed in by the test is replaced. The lines pile up over several
        // runs, so a test that checks them after each run has to clear them itself.
        options.report = [this](const std::string& line) { reports.push_back(line); };
        // The runner is kept as a member so that its failure text and step count can be read after
        // the run; the next run replaces it.
        runner = std::make_unique<ScriptRunner>(script, options);
        return runner->run();
    }

    zv::AppScreen& root() { return *zv::AppScreenCtrl::getInstance()->get(); }

    std::vector<engine::Vec2> touched;
    std::vector<std::string> reports;
    std::unique_ptr<ScriptRunner> runner;

private:
    engine::EventListener* touches_ = nullptr;
};

TEST_F(ScriptRunnerTest, StepsRunInOrderAndEachIsReported) {
    show("EasyStartScreenState");
    recordTouches();
    engine::Vec2 playNow;
    // The widget's centre is taken before the run, as the script's tap on index 0 should land
    // exactly there.
    ASSERT_TRUE(desktop::ScriptViews::centreOf(*root().getViews().easyStartScreenView.getScreenWidgets().getNodes()[0],
                                               playNow));
    const uint64_t start = engine::Clock::nowMillis();
    EXPECT_EQ(run("wait EasyStartScreenState 5\n# the first button\ntap EasyStartScreen 0\ntap-at 10 20\nrun 0.5\n"), 0)
        << runner->failure();
    EXPECT_EQ(runner->completedSteps(), 4u);
    ASSERT_EQ(touched.size(), 2u);
    EXPECT_FLOAT_EQ(touched[0].x, playNow.x);
    EXPECT_FLOAT_EQ(touched[0].y, playNow.y);
    // Frame pixels from the top left are design points from the bottom left.
    EXPECT_FLOAT_EQ(touched[1].x, 10);
    // The frame is 640 high, so 20 from the top is 640 - 20 = 620 from the bottom.
    EXPECT_FLOAT_EQ(touched[1].y, 620);
    // The run's half second and a frame before each tap is all the game
    // time that passed.
    EXPECT_NEAR(static_cast<double>(engine::Clock::nowMillis() - start), 500 + 2000.0 / 60, 1);
    EXPECT_EQ(reports, (std::vector<std::string>{
                           "zevolant script: line 1 (wait EasyStartScreenState 5) done",
                           "zevolant script: line 3 (tap EasyStartScreen 0) done",
                           "zevolant script: line 4 (tap-at 10 20) done",
                           "zevolant script: line 5 (run 0.5) done",
                           "zevolant script: all 4 steps done",
                       }));
}

TEST_F(ScriptRunnerTest, AStepThatCannotCompleteEndsTheRunNamingIt) {
    show("EasyStartScreenState");
    struct Case {
        const char* script;
        size_t completed;
        std::string failure;
    };
    // In the first row one step completes, the second times out and the third is never started.
    // HomeScreen in a later row is a known view without widgets at this point, which gives a
    // different message from an unknown view.
    const std::vector<Case> cases = {
        {"run 0.1\nwait HomeScreenState 2\nrun 1", 1,
         "line 2 (wait HomeScreenState 2) failed: timed out; the screen shows EasyStartScreenState"},
        {"tap NoSuchScreen 0", 0, "line 1 (tap NoSuchScreen 0) failed: no view \"NoSuchScreen\" (views: "},
        {"tap EasyStartScreen 7", 0,
         "line 1 (tap EasyStartScreen 7) failed: the view has 2 widgets; the screen shows EasyStartScreenState"},
        {"tap HomeScreen 0", 0, "line 1 (tap HomeScreen 0) failed: the view has 0 widgets"},
        {"type EasyStartScreen 0 hello", 0, "line 1 (type EasyStartScreen 0 ***) failed: the widget holds no edit box"},
        {"tap-at 400 10", 0, "line 1 (tap-at 400 10) failed: the point is outside the 360x640 frame"},
        {"alert positive", 0, "line 1 (alert positive) failed: no native alerts in this run"},
        {"shot first", 0, "line 1 (shot first) failed: no shot folder given (--shot-dir)"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.script);
        reports.clear();
        EXPECT_EQ(run(row.script), 1);
        EXPECT_EQ(runner->completedSteps(), row.completed);
        // Only the beginning is compared, since some messages go on with details such as the list
        // of views.
        EXPECT_EQ(runner->failure().rfind(row.failure, 0), 0u) << runner->failure();
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.back(), "zevolant script: " + runner->failure());
    }
}

TEST_F(ScriptRunnerTest, AWaitTimesOutAfterItsGameTime) {
    show("EasyStartScreenState");
    HostScript script;
    std::string error;
    ASSERT_TRUE(HostScript::parse("wait HomeScreenState 2", script, error));
    ScriptRunner::Options options;
    ScriptRunner timed(script, options);
    const uint64_t before = engine::Clock::nowMillis();
    EXPECT_EQ(timed.run(), 1);
    // Two seconds of game time must pass, give or take 20 ms, which leaves room for about one
    // extra frame. No report callback is set here, so the runner has to manage without one.
    EXPECT_NEAR(static_cast<double>(engine::Clock::nowMillis() - before), 2000, 20);
}

TEST_F(ScriptRunnerTest, TypedTextReplacesWhatTheEditBoxOfTheWidgetHolds) {
    show("SignUpScreenState");
    // Text put in beforehand tells replacing from appending: the address below must come out
    // without the old one.
    root().getViews().signUpScreenView.getEmailBox()->setText("old@example.org");
    EXPECT_EQ(run("wait SignUpScreenState 5\ntype SignUpScreen 0 new.player@example.org\ntype SignUpScreen 1 pass word"),
              0)
        << runner->failure();
    zv::SignUpScreenView& view = root().getViews().signUpScreenView;
    EXPECT_EQ(view.getEmailBox()->getText(), "new.player@example.org");
    EXPECT_EQ(view.getPasswordBox()->getText(), "pass word");
}

// Submit of the user-name step stays off from each typed change until the
// name's check a second later: a tap waits for it to be on, and a widget
// that stays off (a name too short, a menu whose item is off) ends the run.
TEST_F(ScriptRunnerTest, ATapWaitsUntilItsWidgetIsEnabled) {
    struct Case {
        const char* script;
        bool switchedOff;  // every control of the step off first
        bool submitted;
        std::string failure;
    };
    // The first name passes the check and gets submitted. The second is too short for Submit to
    // come on, and in the third row the whole step is switched off, so both of those taps give up.
    const std::vector<Case> cases = {
        {"type SignUp2Screen 0 kim_42\ntap SignUp2Screen 4", false, true, ""},
        {"type SignUp2Screen 0 ab\ntap SignUp2Screen 4", false, false,
         "line 2 (tap SignUp2Screen 4) failed: the widget stayed disabled; the screen shows SignUp2ScreenState"},
        {"tap SignUp2Screen 3", true, false,
         "line 1 (tap SignUp2Screen 3) failed: the widget stayed disabled; the screen shows SignUp2ScreenState"},
    };
    show("SignUp2ScreenState");
    recordTouches();
    zv::SignUp2ScreenCtrl& step2 = root().getCtrls().signUp2ScreenCtrl;
    zv::CommonButtonWithLogo* submit = root().getViews().signUp2ScreenView.getSubmitButton();
    ASSERT_NE(submit, nullptr);
    // Written by the listener below at the moment of the touch, because Submit's state after the
    // run would not show whether the tap had come too early.
    bool submitOnAtTouch = false;
    auto* watch = engine::EventListenerTouchOneByOne::create();
    watch->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        submitOnAtTouch = submit->isEnabled();
        return false;
    };
    // Runs just after the recorder at -1000 and still ahead of the widgets, so the state is read
    // before Submit reacts to the touch.
    director().getEventDispatcher()->addEventListenerWithFixedPriority(watch, -999);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.script);
        // Sets the state for each row afresh. This also undoes the first row, whose accepted
        // submit leaves the step disabled.
        step2.setEnabled(!row.switchedOff);
        step2.setUserName("", true);
        frames(1);
        touched.clear();
        const uint64_t start = engine::Clock::nowMillis();
        EXPECT_EQ(run(row.script), row.failure.empty() ? 0 : 1) << runner->failure();
        EXPECT_EQ(runner->failure(), row.failure);
        // Rows that fail have nothing more to check: no submit took place.
        if (!row.submitted) continue;
        // The tap came once the check had switched Submit on, and Submit took it.
        EXPECT_GE(engine::Clock::nowMillis() - start, uint64_t(1000 * zv::SignUp2ScreenCtrl::kCheckDelay));
        ASSERT_FALSE(touched.empty());
        EXPECT_TRUE(submitOnAtTouch);
        // A step that has gone off is the sign that Submit took the tap.
        EXPECT_FALSE(step2.isEnabled());
    }
    // The listener holds references to locals of this test, so it must be removed before they go
    // out of scope.
    director().getEventDispatcher()->removeEventListener(watch);
}

// The back key as a player presses it: once the screen has settled, a
// press and a release; while an edit box has the focus it only ends the
// editing, as Escape does in the window.
TEST_F(ScriptRunnerTest, BackPressesTheBackKeyOnASettledScreenAndEndsEditingFirst) {
    show("EasyStartScreenState");
    // One back-key event, with whether a screen transition was running when it arrived.
    struct Key {
        bool pressed;
        bool inTransition;
    };
    std::vector<Key> keys;
    auto* listener = engine::EventListenerKeyboard::create();
    auto record = [this, &keys](bool pressed, engine::KeyCode code) {
        if (code == engine::KeyCode::KEY_BACK)
            keys.push_back({pressed, root().getTransitionCtrl().isTransitionPerforming()});
    };
    listener->onKeyPressed = [record](engine::KeyCode code, engine::Event*) { record(true, code); };
    listener->onKeyReleased = [record](engine::KeyCode code, engine::Event*) { record(false, code); };
    director().getEventDispatcher()->addEventListenerWithFixedPriority(listener, -1000);

    // The run begins in the middle of a transition on purpose; both key events must still be
    // recorded with no transition in progress.
    ASSERT_TRUE(root().makeTransition("LogInScreenState"));
    ASSERT_TRUE(root().getTransitionCtrl().isTransitionPerforming());
    EXPECT_EQ(run("back"), 0) << runner->failure();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_TRUE(keys[0].pressed);
    EXPECT_FALSE(keys[1].pressed);
    EXPECT_FALSE(keys[0].inTransition);
    EXPECT_FALSE(keys[1].inTransition);

    keys.clear();
    show("SignUpScreenState");
    ASSERT_EQ(run("wait SignUpScreenState 5\ntype SignUpScreen 0 someone@example.org"), 0) << runner->failure();
    engine::ui::EditBox* box = root().getViews().signUpScreenView.getEmailBox();
    // The type step leaves its box in editing, which is the state that the first back below has to
    // end.
    ASSERT_EQ(engine::ui::EditBox::getEditingBox(), box);
    // This press is used up by the edit box, so no key event reaches the listener; the one after
    // it gets through as a press and a release.
    EXPECT_EQ(run("back"), 0) << runner->failure();
    EXPECT_EQ(engine::ui::EditBox::getEditingBox(), nullptr);
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(run("back"), 0) << runner->failure();
    EXPECT_EQ(keys.size(), 2u);
    // Ending the edit by the back key keeps the typed text.
    EXPECT_EQ(box->getText(), "someone@example.org");
    director().getEventDispatcher()->removeEventListener(listener);
}

// Alerts held open by the desktop Java part, answered by keyword or caption.
TEST_F(ScriptRunnerTest, AnAlertIsAnsweredWithTheButtonNamed) {
    std::vector<std::pair<std::string, int>> dismissed;
    platform::setAlertDidDismissHandler(
        [&dismissed](const std::string& id, int code) { dismissed.emplace_back(id, code); });
    platform::DesktopJavaPart::Options java;
    java.folder = writablePath() + "java";
    // With this setting alerts stay open until a script step answers them.
    java.dialogs.alertAnswer = platform::DesktopDialogs::AlertAnswer::Open;
    platform::DesktopJavaPart part(java);
    // Shows an alert with the captions Cancel and Retry and no neutral button, and returns its id
    // or an empty string if the call fails.
    auto showAlert = [] {
        platform::JniMethodInfo info;
        EXPECT_TRUE(platform::JniHelper::getStaticMethodInfo(
            info, platform::java::kNativeAlertClass, "showNativeAlert",
            "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)"
            "Ljava/lang/String;"));
        const platform::JavaValue args[] = {
            platform::JniHelper::newStringUTF("Oops"), platform::JniHelper::newStringUTF("Something went wrong"),
            platform::JniHelper::newStringUTF("Cancel"), platform::JniHelper::newStringUTF("Retry"),
            platform::JniHelper::newStringUTF("")};
        return platform::JniHelper::callStaticStringMethod(info, args).value_or("");
    };
    ScriptRunner::Options options;
    options.dialogs = &part.dialogs();
    struct Case {
        const char* step;
        int code;
    };
    // The keyword "positive" and the caption "Retry" name the same button, and "cancel" finds
    // "Cancel" although the case differs.
    for (const Case& row : {Case{"alert positive", platform::DesktopDialogs::kPositiveButton},
                            Case{"alert cancel", platform::DesktopDialogs::kNegativeButton},
                            Case{"alert Retry", platform::DesktopDialogs::kPositiveButton}}) {
        SCOPED_TRACE(row.step);
        dismissed.clear();
        const std::string id = showAlert();
        EXPECT_EQ(run(row.step, options), 0) << runner->failure();
        // Fatal, since the first entry is read next. One dismissal exactly also shows that a
        // button is not pressed twice.
        ASSERT_EQ(dismissed.size(), 1u);
        EXPECT_EQ(dismissed[0], std::make_pair(id, row.code));
        EXPECT_TRUE(part.dialogs().openAlerts().empty());
    }
    // A button the alert lacks leaves it open; none shown times out.
    showAlert();
    EXPECT_EQ(run("alert neutral", options), 1);
    EXPECT_EQ(runner->failure(),
              "line 1 (alert neutral) failed: the alert \"Oops\" has no button \"neutral\" (buttons: \"Retry\", "
              "\"Cancel\")");
    EXPECT_EQ(part.dialogs().openAlerts().size(), 1u);
    // Answers the alert that the failed step left open, so that the next run finds none.
    ASSERT_EQ(run("alert negative", options), 0);
    EXPECT_EQ(run("alert positive", options), 1);
    EXPECT_EQ(runner->failure().rfind("line 1 (alert positive) failed: no alert shown", 0), 0u) << runner->failure();
    // The handler refers to a local vector, so it has to be cleared before the test returns.
    platform::clearJavaCallbackHandlers();
}

// A PNG of the visible size with the screen on it: more than one colour.
TEST_F(ScriptRunnerTest, AShotIsAPictureOfTheScreen) {
    show("EasyStartScreenState");
    testing_support::TempDir shots;
    ScriptRunner::Options options;
    // The folder "new" does not exist yet; the runner has to create it.
    options.shotFolder = shots.path() + "new/";
    ASSERT_EQ(run("shot easy-start", options), 0) << runner->failure();
    const std::string path = options.shotFolder + "easy-start.png";
    png_image image{};
    // libpng's simplified reader requires a zeroed structure with the version set before the first
    // call.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << path;
    // The output format has to be chosen between the two read calls, and before the buffer is
    // sized, because PNG_IMAGE_SIZE computes from it.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    EXPECT_EQ(image.width, 360u);
    EXPECT_EQ(image.height, 640u);
    size_t differing = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
        differing += pixels[i] != pixels[0] || pixels[i + 1] != pixels[1] || pixels[i + 2] != pixels[2];
    // Counts pixels unlike the first one. More than a tenth of the 230400, that is 23040, must
    // differ, so a blank or nearly blank picture fails.
    EXPECT_GT(differing, pixels.size() / 4 / 10);

    // A folder that cannot be made.
    options.shotFolder = path + "/below";
    EXPECT_EQ(run("shot again", options), 1);
    EXPECT_EQ(runner->failure().rfind("line 1 (shot again) failed: cannot write ", 0), 0u) << runner->failure();
}

// A picture the game renders into a texture during a frame, as the
// matching wheel renders each segment that enters it, is in the next shot,
// whether it was rendered before the first shot or between two.
TEST_F(ScriptRunnerTest, AShotShowsWhatWasRenderedIntoATextureDuringTheFrames) {
    engine::RenderTexture* target = engine::RenderTexture::create(40, 30);
    ASSERT_NE(target, nullptr);
    target->setPosition(100, 200);
    scene()->addChild(target);
    struct Paint {
        const char* script;
        engine::Color4B colour;
    };
    // The first script renders before its only shot. The second takes a shot beforehand, so the
    // texture changes between two shots; the new colour tells a fresh picture from a stale one.
    const Paint paints[] = {
        {"run 0.1\nshot painted", engine::Color4B(200, 40, 10, 255)},
        {"shot before\nrun 0.1\nshot painted", engine::Color4B(20, 160, 90, 255)},
    };
    for (const Paint& paint : paints) {
        SCOPED_TRACE(paint.script);
        engine::LayerColor* layer = engine::LayerColor::create(paint.colour, 40, 30);
        ASSERT_NE(layer, nullptr);
        // The layer is never added to the scene, so this extra reference is what keeps it alive
        // until the scheduled callback draws it. It is given back after the run.
        layer->retain();
        // With a delay of 0 the drawing happens inside one of the script's own frames, not here.
        // Clearing first removes the colour of the pass before.
        target->scheduleOnce(
            [target, layer](float) {
                target->beginWithClear(0, 0, 0, 0);
                layer->visit();
                target->end();
            },
            0, "paint");
        testing_support::TempDir shots;
        ScriptRunner::Options options;
        options.shotFolder = shots.path();
        EXPECT_EQ(run(paint.script, options), 0) << runner->failure();
        layer->release();
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        const std::string path = shots.path() + "/painted.png";
        ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << path;
        image.format = PNG_FORMAT_RGBA;
        std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
        ASSERT_EQ(image.width, 360u);
        // The texture's centre, row 0 at the top.
        const size_t at = (static_cast<size_t>(640 - 200) * image.width + 100) * 4;
        EXPECT_EQ(pixels[at], paint.colour.r);
        EXPECT_EQ(pixels[at + 1], paint.colour.g);
        EXPECT_EQ(pixels[at + 2], paint.colour.b);
    }
}

// While a transfer is in flight the frames wait for it in real time, so
// the reply comes within a few frames of game time however slow it is.
TEST_F(ScriptRunnerTest, FramesWaitForTransfersInFlightWithoutGameTimePassing) {
    using Client = zv::network::newclass::HttpClient;
    testing_support::TempDir certificates;
    testing_support::TestCertificates authority(certificates.path());
    testing_support::TestHttpsServer server(authority.server());
    ASSERT_TRUE(server.start());
    Client* client = Client::getInstance();
    // The server's certificate is issued by the test's own authority, so the client must be given
    // that authority's file for the handshake to succeed.
    client->setSSLVerification(authority.caFile());
    // The reply comes in six parts 100 ms apart, so it takes roughly half a second of real time,
    // far longer than the 50 ms of game time in the run below.
    server.drip("/slow", 6, std::chrono::milliseconds(100));
    int replies = 0;
    auto* request = new engine::HttpRequest();
    request->setRequestType(engine::HttpRequest::Type::GET);
    request->setUrl(server.url("/slow"));
    request->setResponseCallback([&replies](engine::HttpClient*, engine::HttpResponse* response) {
        if (response->isSucceed()) ++replies;
    });
    client->sendImmediate(request);
    // Drops the test's own reference once the request has been handed to the client.
    request->release();
    const uint64_t before = engine::Clock::nowMillis();
    const auto realStart = std::chrono::steady_clock::now();
    EXPECT_EQ(run("run 0.05"), 0) << runner->failure();
    EXPECT_EQ(replies, 1);
    // Slightly under the time the reply needs, to leave room for timer slack. Together with the
    // next check it shows real time passing while the game clock moves by only its 50 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - realStart, std::chrono::milliseconds(450));
    EXPECT_NEAR(static_cast<double>(engine::Clock::nowMillis() - before), 50, 1);

    // A transfer that hangs holds each frame only up to the request limit,
    // and the step ends at its real-time limit.
    server.hang("/hang");
    auto* hanging = new engine::HttpRequest();
    hanging->setRequestType(engine::HttpRequest::Type::GET);
    hanging->setUrl(server.url("/hang"));
    hanging->setResponseCallback([](engine::HttpClient*, engine::HttpResponse*) {});
    client->sendImmediate(hanging);
    hanging->release();
    // At 60 frames a second the step has 300 frames, and waiting 100 ms on each would take 30 s.
    // The 300 ms cap on the step ends it after a few.
    ScriptRunner::Options bounded;
    bounded.requestLimit = std::chrono::milliseconds(100);
    bounded.stepLimit = std::chrono::milliseconds(300);
    EXPECT_EQ(run("run 5", bounded), 1);
    EXPECT_EQ(runner->failure(), "line 1 (run 5) failed: the run took too long (over 300 ms of real time)");
    // The held request is let go before the server is stopped and the client destroyed.
    server.releaseHangs();
    server.stop();
    Client::destroyInstance();
    // Waits up to 20 s of real time for the live instance count to reach zero, so this test's
    // client does not carry over into a later one.
    EXPECT_TRUE(waitFor([] { return Client::getLiveInstanceCount() == 0; }, std::chrono::seconds(20)));
}

}  // namespace
