/*
 * Drives the settings screen and the avatar gallery with taps and events, then checks the recorded
 * events, the fake server's requests, stored items and downloaded files. The tests play the screen
 * framework themselves: build() creates and binds a view, arrive() makes a screen current and
 * sends the begin and end events, and leave() takes the view down. A flow's request for a
 * transition is merely recorded until a test carries it out, so a move between two screens here
 * runs leave, build, arrive in that order. The views and controllers belong to root and are shared
 * by all these helpers.
 */
#include "api/AppFixture.h"

#include "account/avatars/AvatarModel.h"
#include "core/native/NativeFeedback.h"
#include "menus/Gallery.h"
#include "menus/GalleryScreenView.h"
#include "menus/SettingsScreenView.h"
#include "platform/JavaClasses.h"
#include "support/FakeJava.h"
#include "ui/AvatarFrame.h"
#include "ui/ImageButton.h"
#include "ui/buttons/ToggleButton.h"
#include "ui/buttons/TripleToggleButton.h"
#include "ui/scroll/ScrollView.h"
#include "ui/text/Link.h"

#include "core/config/DataStore.h"
#include "core/events/EventBus.h"

#include "engine/app/AudioEngine.h"
#include "app/root/AppScreenView.h"
#include "app/root/AppScreenViewCtrls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using api_test::AppFixture;

// The settings screen and the avatar gallery with the standing flows of the
// app against the fake server; the screen the flows see is set by the test,
// which also builds each screen as the framework does and ends the
// transitions the flows ask for.
class SettingsScreenTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        zv::Config::getInstance()->setDeviceType("iphone6plus");  // the fonts of the big phone
        // count() looks names up in recorder->events, so these are registered before a test acts;
        // the first event of a flow is then kept as well.
        recorder->record({"screens.makeTransition", "galleryScreen.makeChoise", "galleryScreen.choosed",
                          "feedback.request", "app.protectFromClearingOnMinimization"});
        // Replaces the avatar list through the returned reference. The order matters to the tests:
        // the gallery child with tag 1 is ava-1.png, and the cell in column 2 of row 0 is
        // ava-2.png.
        zv::AvatarModel::getAvatarsURLs() = {server.url("/pictures/iphone5/ava-0.png"),
                                             server.url("/pictures/iphone5/ava-1.png"),
                                             server.url("/pictures/iphone5/ava-2.png"),
                                             server.url("/pictures/iphone5/ava-3.jpg")};
    }
    void TearDown() override {
        // A test may end on either screen or on neither; leave() returns at once for a view that
        // is not inited, so both calls can stand here unconditionally. They come before the base
        // TearDown because they still use root.
        leave(root->getViews().galleryScreenView, root->getCtrls().galleryScreenCtrl);
        leave(root->getViews().settingsScreenView, root->getCtrls().settingsScreenCtrl);
        AppFixture::TearDown();
    }

    // The screen framework's part of a transition: the old screen goes, the
    // new one is built and bound, the flows hear of the begin and the end.
    void arrive(const std::string& from, const std::string& to) {
        zv::ApiObject data;
        data["from"] = from;
        data["to"] = to;
        // The current screen changes before the begin event goes out, so a flow that asks where it
        // is while handling either event already gets the new screen.
        screens.current = to;
        recorder->sendEvent("screens.makeTransition.begun", data);
        recorder->sendEvent("screens.makeTransition.ended", data);
        pump();
    }
    template <class View, class Ctrl>
    void build(View& view, Ctrl& ctrl) {
        // The widgets must exist before they can be added to root, and the controller is bound
        // last so that it finds a complete view.
        view.initWidgets();
        view.getScreenWidgets().addToScreen(root);
        ctrl.init(&view);
    }
    template <class View, class Ctrl>
    void leave(View& view, Ctrl& ctrl) {
        if (!view.isInited()) return;
        view.getScreenWidgets().removeFromScreen(root);
        view.getScreenWidgets().clear();
        ctrl.deinit();
    }
    void openSettings() {
        build(root->getViews().settingsScreenView, root->getCtrls().settingsScreenCtrl);
        arrive("HomeScreenState", "SettingsScreenState");
        // Half a second outlasts the 0.4-second scroll to the top which an arrival starts, so
        // widgets are at rest when a test works out where to tap.
        advance(0.5);
    }
    zv::SettingsScreenView& settings() { return root->getViews().settingsScreenView; }
    // Does not send "galleryScreen.makeChoise": a test that needs the gallery to know its calling
    // screen taps the link or sends that event first, while settings is still current. The gallery
    // is asked for after arrive(), and tests that use the pointer check it for null.
    zv::Gallery* openGallery() {
        leave(settings(), root->getCtrls().settingsScreenCtrl);
        build(root->getViews().galleryScreenView, root->getCtrls().galleryScreenCtrl);
        arrive("SettingsScreenState", "GalleryScreenState");
        return root->getCtrls().galleryScreenCtrl.getShownGallery();
    }
    // Builds the settings widgets anew, so widget pointers taken before the visit to the gallery
    // must be fetched again through settings().
    void backToSettings() {
        leave(root->getViews().galleryScreenView, root->getCtrls().galleryScreenCtrl);
        build(root->getViews().settingsScreenView, root->getCtrls().settingsScreenCtrl);
        arrive("GalleryScreenState", "SettingsScreenState");
    }
    static engine::Vec2 worldCentre(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        // Half the unscaled content size is the centre in the node's own space, (100, 40) for a
        // node of 200 by 80. The conversion then applies the scale and position of the node and
        // its parents.
        return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    }
    size_t count(const std::string& name) const {
        return static_cast<size_t>(std::count(recorder->events.begin(), recorder->events.end(), name));
    }
    // Runs frames and real time together until the predicate holds, for at most 2000 rounds. With
    // 5 ms of waiting in each, a failure takes at least about ten seconds. On success the
    // predicate is evaluated once more for the return value, so it must be repeatable and free of
    // side effects.
    bool eventually(const std::function<bool()>& predicate) {
        for (int i = 0; i < 2000 && !predicate(); ++i) {
            step();
            // The inner condition is never true, so this spends the full 5 ms and gives downloads
            // and server answers real time to arrive between frames.
            waitFor([] { return false; }, std::chrono::milliseconds(5));
        }
        return predicate();
    }
    // Clicks the audio engine was asked to play, with whether each one got an id.
    static std::vector<bool> clicks() {
        std::vector<bool> played;
        for (const auto& call : engine::AudioEngine::getInstance()->getCalls())
            if (call.op == engine::AudioEngine::Op::PLAY_EFFECT && call.path == "Click-2.wav")
                played.push_back(call.id != 0);
        return played;
    }
    // With no request to the target the result is empty, so a search for an expected fragment
    // fails as a plain test failure instead of reading back() of an empty list.
    std::string lastArgs(const std::string& target) const {
        const auto found = server.requests(target);
        return found.empty() ? "" : found.back().body;
    }
};

// Follows one choice all the way round: link, gallery, tap, return, download, avatar update and
// profile reload. Each tap merely asks for a transition, which is why transitions() is checked
// before openGallery() or backToSettings() carries it out.
TEST_F(SettingsScreenTest, APictureChosenInTheGalleryBecomesThePlayersPicture) {
    useSoftwareRenderer();
    openSettings();
    EXPECT_FALSE(screenshot("settings-arrived").empty());
    // "Change Picture" opens the gallery, which remembers where it came from.
    tap(worldCentre(settings().changePictureLink));
    EXPECT_EQ(count("galleryScreen.makeChoise"), 1u);
    EXPECT_EQ(transitions(), std::vector<std::string>{"GalleryScreenState"});
    EXPECT_EQ(standing().galleryScreenScenario.getCallingState(), "SettingsScreenState");

    zv::Gallery* gallery = openGallery();
    ASSERT_NE(gallery, nullptr);
    // Both conditions are needed before a picture is looked up by tag: all four entries have been
    // dealt with and no part of the list is still being loaded.
    ASSERT_TRUE(eventually([gallery] { return gallery->getLoadedCount() == 4 && !gallery->isPartInFlight(); }));
    EXPECT_FALSE(screenshot("gallery-from-settings").empty());
    engine::Node* picture = gallery->getContainer()->getChildByTag(1);
    ASSERT_NE(picture, nullptr);
    // getPosition() is given in the parent's space, so the conversion to world coordinates goes
    // through the parent and not through the picture itself.
    tap(picture->getParent()->convertToWorldSpace(picture->getPosition()));
    EXPECT_EQ(transitions(), (std::vector<std::string>{"GalleryScreenState", "SettingsScreenState"}));
    EXPECT_NE(picture->getNumberOfRunningActions(), 0u) << "the chosen picture is tinted";
    // A second tap in the same visit does nothing.
    tap(picture->getParent()->convertToWorldSpace(gallery->getContainer()->getChildByTag(0)->getPosition()));
    EXPECT_EQ(transitions().size(), 2u);
    EXPECT_EQ(standing().galleryScreenScenario.getChosenPicture(), server.url("/pictures/iphone5/ava-1.png"));

    backToSettings();
    EXPECT_TRUE(busyShowing());
    // The overlay covers the time from the return until the profile has been asked for again.
    // Waiting for both signs means the counts below are read after the flow has come to rest.
    ASSERT_TRUE(eventually([this] { return server.count("Auth.getMyProfile") >= 1 && !busyShowing(); }));
    EXPECT_EQ(count("galleryScreen.choosed"), 1u);
    // The download is kept in the writable folder under the last part of its URL, and the same
    // name is what "Auth.updateAvatar" sends as its filename.
    EXPECT_TRUE(std::filesystem::exists(engine::FileUtils::getInstance()->getWritablePath() + "ava-1.png"));
    ASSERT_EQ(server.count("Auth.updateAvatar"), 1u);
    EXPECT_NE(lastArgs("Auth.updateAvatar").find("\"filename\":\"ava-1.png\""), std::string::npos);
    EXPECT_FALSE(screenshot("settings-after-choice").empty());
}

// Makes two visits: the first chooses a picture, the second leaves with the back key. The second
// must add neither a "galleryScreen.choosed" event nor an avatar update, which shows that the
// first choice was forgotten.
TEST_F(SettingsScreenTest, BackFromTheGalleryWithoutAChoiceSendsAndPublishesNothing) {
    openSettings();
    // An earlier visit's choice is not applied again.
    recorder->sendEvent("galleryScreen.makeChoise");
    zv::Gallery* gallery = openGallery();
    ASSERT_NE(gallery, nullptr);
    // Hands the choice to the scenario directly, so this test does not have to wait for pictures
    // to load or work out where to tap.
    standing().galleryScreenScenario.onPictureChosen(gallery->getPictures()[0]);
    backToSettings();
    ASSERT_TRUE(eventually([this] { return count("galleryScreen.choosed") == 1 && !busyShowing(); }));
    settle();
    // Taken after settle(), so that requests still under way from the first visit are part of the
    // baseline and not mistaken for ones caused by the second.
    const size_t updates = server.count("Auth.updateAvatar");

    recorder->sendEvent("galleryScreen.makeChoise");
    openGallery();
    recorder->sendEvent("keyboard.back.press");
    EXPECT_EQ(transitions().back(), "SettingsScreenState");
    backToSettings();
    // The checks below are for things that do not happen, so time, requests and events are all
    // given a chance to run first; checking at once would pass even if an update were about to be
    // sent.
    advance(1);
    settle();
    pump();
    EXPECT_FALSE(busyShowing());
    EXPECT_EQ(count("galleryScreen.choosed"), 1u);
    EXPECT_EQ(server.count("Auth.updateAvatar"), updates);
}

TEST_F(SettingsScreenTest, TheSameRoundTripFromTheUserNameStepOfSignUp) {
    // No view is built for the sign-up step. The flow reads just the current screen's name, stores
    // it as the calling state and later returns to it.
    screens.current = "SignUp2ScreenState";
    recorder->sendEvent("galleryScreen.makeChoise");
    EXPECT_EQ(standing().galleryScreenScenario.getCallingState(), "SignUp2ScreenState");
    build(root->getViews().galleryScreenView, root->getCtrls().galleryScreenCtrl);
    arrive("SignUp2ScreenState", "GalleryScreenState");
    zv::Gallery* gallery = root->getCtrls().galleryScreenCtrl.getShownGallery();
    ASSERT_NE(gallery, nullptr);
    // A tap on a cell still showing its hourglass chooses it, untinted.
    const engine::Vec2 cell(gallery->colToX(2), gallery->rowToY(0) + gallery->getContentOffset().y);
    tap(gallery->getParent()->convertToWorldSpace(cell));
    EXPECT_EQ(transitions().back(), "SignUp2ScreenState");
    leave(root->getViews().galleryScreenView, root->getCtrls().galleryScreenCtrl);
    arrive("GalleryScreenState", "SignUp2ScreenState");
    ASSERT_TRUE(eventually([this] { return count("galleryScreen.choosed") == 1; }));
    EXPECT_TRUE(std::filesystem::exists(engine::FileUtils::getInstance()->getWritablePath() + "ava-2.png"));
    // The settings screen is not current: the one update is the user-name step's own.
    settle();
    EXPECT_EQ(server.count("Auth.updateAvatar"), 1u);
}

TEST_F(SettingsScreenTest, SoundToggleAndQuizSpeed) {
    useSoftwareRenderer();  // the speed switch draws its highlight once, when built
    ASSERT_FALSE(zv::DataStore::getInstance()->isItemExists("zV.settings.soundEnabled"));
    // Reads the setting while nothing is stored, which gives sound on. This comes before
    // openSettings() so that the toggle is built from the loaded value; its index 0 means on and
    // index 1 means off.
    app->settings.loadSoundEnabled();
    openSettings();
    zv::ToggleButton* sound = settings().soundToggle;
    EXPECT_EQ(sound->getPressedIndex(), 0) << "no stored item shows sound on";
    engine::AudioEngine::getInstance()->clearCalls();
    tap(worldCentre(sound->getButtons()[1]));
    EXPECT_EQ(zv::DataStore::getInstance()->getItem("zV.settings.soundEnabled", ""), "0");
    EXPECT_FALSE(app->settings.isSoundEnabled());
    EXPECT_EQ(clicks(), std::vector<bool>{}) << "turning sound off is silent";
    tap(worldCentre(sound->getButtons()[0]));
    EXPECT_TRUE(app->settings.isSoundEnabled());
    EXPECT_EQ(zv::DataStore::getInstance()->getItem("zV.settings.soundEnabled", ""), "1");
    // One click, played once sound is on again (an effect asked for while it is off never reaches the engine).
    EXPECT_EQ(clicks(), std::vector<bool>{true});

    // The stored speed sends nothing; another sends "setDefaultSpeed".
    models->playerProfile.setGameSpeed("normal");
    settle();
    // The speed requests are compared with this count instead of zero, so whatever was sent before
    // does not matter. Index 1 is "normal", the stored speed, and pressing it again must leave the
    // count unchanged; index 0 is "faster" and must raise it by exactly one.
    const size_t before = server.count("Game.setDefaultSpeed");
    zv::TripleToggleButton* speed = settings().speedToggle;
    EXPECT_EQ(speed->getSelectedIndex(), 1);
    speed->setButtonPressedIndex(1);
    settle();
    EXPECT_EQ(server.count("Game.setDefaultSpeed"), before);
    engine::AudioEngine::getInstance()->clearCalls();
    speed->setButtonPressedIndex(0);
    EXPECT_EQ(clicks(), std::vector<bool>{true}) << "a speed chosen clicks";
    ASSERT_TRUE(eventually([&] { return server.count("Game.setDefaultSpeed") == before + 1; }));
    EXPECT_NE(lastArgs("Game.setDefaultSpeed").find("\"value\":\"faster\""), std::string::npos);
    EXPECT_EQ(models->playerProfile.getGameSpeed(), "faster");
    tap(worldCentre(sound->getButtons()[1]));
    ASSERT_FALSE(app->settings.isSoundEnabled());
    EXPECT_FALSE(screenshot("settings-sound-off-faster").empty());

    // An unknown stored speed shows Normal on the next arrival.
    models->playerProfile.setGameSpeed("warp");
    // The switch still stands at index 0 from "faster", and the screen is not rebuilt. Index 1
    // afterwards therefore shows that the arrival itself reads the stored speed again and falls
    // back to Normal.
    arrive("HomeScreenState", "SettingsScreenState");
    EXPECT_EQ(speed->getSelectedIndex(), 1);
}

TEST_F(SettingsScreenTest, TheArrivalScrollsThePanelToItsTopInFourTenthsOfASecond) {
    // Builds the screen without openSettings(), because the panel has to be displaced before the
    // arrival and the begin and end events have to be sent apart.
    build(root->getViews().settingsScreenView, root->getCtrls().settingsScreenCtrl);
    zv::ScrollView* scroll = settings().scrollView;
    engine::Node* content = settings().content;
    ASSERT_NE(scroll, nullptr);
    // The offset at which the scaled content's upper edge meets that of the view: a view 400 high
    // with content 1000 high at scale 0.5 gives 400 - 500 = -100.
    const float top = scroll->getViewSize().height - content->getContentSize().height * content->getScaleY();
    // Left scrolled down, as a visit before may leave it.
    content->setPosition(engine::Vec2(0, top - 300));
    zv::ApiObject data;
    data["from"] = "HomeScreenState";
    data["to"] = "SettingsScreenState";
    screens.current = "SettingsScreenState";
    recorder->sendEvent("screens.makeTransition.begun", data);
    EXPECT_FLOAT_EQ(scroll->getContentOffset().y, top - 300) << "nothing moves before the transition ends";
    recorder->sendEvent("screens.makeTransition.ended", data);
    // Halfway through the 0.4 seconds the panel must lie strictly between start and goal, which
    // rules out a jump. The next 0.25 seconds bring the total to 0.45, just past the end.
    advance(0.2);
    const float halfway = scroll->getContentOffset().y;
    EXPECT_GT(halfway, top - 300);
    EXPECT_LT(halfway, top);
    advance(0.25);
    EXPECT_NEAR(scroll->getContentOffset().y, top, 0.01);
    EXPECT_NEAR(scroll->getContentOffset().x, 0, 0.01);
}

TEST_F(SettingsScreenTest, ChangePictureSitsClearAboveTheAvatarFrameInsideThePanel) {
    openSettings();
    const zv::AvatarFrame* frame = settings().avatarFrame;
    // The frame is drawn centred on its position.
    const float frameTop = frame->getPositionY() + frame->getContentSize().height * frame->getScaleY() / 2;
    const engine::Rect link = settings().changePictureLink->getBoundingBox();
    EXPECT_GE(link.getMinY(), frameTop);
    EXPECT_LE(link.getMaxY(), zv::SettingsScreenView::kHeight);
    EXPECT_NEAR(link.getMidX(), frame->getPositionX(), 1);
}

TEST_F(SettingsScreenTest, FeedbackFromAnyScreenReachesTheServerAndIsNeverLogged) {
    testing_support::FakeJava java;
    // Stands in for the native dialog: the player's text comes back through feedbackDidDismiss()
    // on the main thread, separately from the string this call returns.
    java.handle(platform::java::kFeedbackDialogClass, "showNativeFeedback", "()Ljava/lang/String;",
                [](const platform::JavaArgs&) {
                    engine::Director::getInstance()->runOnMainThread(
                        [] { zv::NativeFeedback::feedbackDidDismiss("", 0, "Lovely quizzes, more maps"); });
                    return platform::JavaValue::string("");
                });
    screens.current = "StatScreenState";
    recorder->sendEvent("feedback.request");
    ASSERT_TRUE(eventually([this] { return server.count("Auth.sendFeedback") >= 1; }));
    EXPECT_EQ(count("app.protectFromClearingOnMinimization"), 1u);
    EXPECT_EQ(java.count("showNativeFeedback"), 1u);
    EXPECT_NE(lastArgs("Auth.sendFeedback").find("Lovely quizzes, more maps"), std::string::npos);
    // Searches for just the first words of the message, so a log line with a shortened copy of the
    // text would be caught too.
    EXPECT_FALSE(log().contains("Lovely quizzes"));
}

TEST_F(SettingsScreenTest, ChoicesWhileAnotherScreenIsCurrentAndTheHourglassEvent) {
    openSettings();
    screens.current = "HomeScreenState";
    zv::ApiObject data;
    data["image"] = server.url("/pictures/iphone5/ava-0.png");
    // Sends the choice without a gallery visit. The settings view is built but not current, so the
    // flow must go by the current screen and not by whether its view exists.
    recorder->sendEvent("galleryScreen.choosed", data);
    settle();
    pump();
    EXPECT_EQ(server.count("Auth.updateAvatar"), 0u);

    screens.current = "SettingsScreenState";
    root->getCtrls().busyScreenCtrl.show();
    advance(1);
    ASSERT_TRUE(busyShowing());
    screens.current = "HomeScreenState";
    recorder->sendEvent("settingsScreen.hideHourglass");
    advance(1);
    EXPECT_TRUE(busyShowing()) << "another screen's overlay stays";
    screens.current = "SettingsScreenState";
    recorder->sendEvent("settingsScreen.hideHourglass");
    advance(1);
    EXPECT_FALSE(busyShowing());

    tap(worldCentre(settings().categoriesButton));
    EXPECT_EQ(transitions().back(), "CategoryScreenState");

    // A chosen URL without a usable file name sends no "updateAvatar" and
    // hides the overlay.
    root->getCtrls().busyScreenCtrl.show();
    advance(1);
    zv::ApiObject odd;
    // The last part of this URL is "..", which names a folder and cannot serve as a file to save
    // or upload.
    odd["image"] = server.url("/pictures/iphone5/..");
    recorder->sendEvent("galleryScreen.choosed", odd);
    pump();
    advance(1);
    settle();
    EXPECT_FALSE(busyShowing());
    EXPECT_EQ(server.count("Auth.updateAvatar"), 0u);
}

TEST_F(SettingsScreenTest, CategoryPreferencesTellTheCategoryScreenTheyCameFromSettings) {
    openSettings();
    // Emptied first, so that "settings" can only come from the tap below.
    standing().categoryScreenScenario.openedFrom.clear();
    std::string fromAtRequest = "<no request>";
    // Copies openedFrom at the moment the transition is requested, since the category screen needs
    // it before it opens; a value set afterwards would pass a check made at the end. The handler
    // refers to a local variable, hence the unsubscribe right after the tap.
    const int64_t id = zv::EventBus::instance()->subscribe("screens.makeTransition", [&](const zv::Event&) {
        fromAtRequest = standing().categoryScreenScenario.openedFrom;
    });
    tap(worldCentre(settings().categoriesButton));
    zv::EventBus::instance()->unsubscribe(id, "screens.makeTransition");
    EXPECT_EQ(fromAtRequest, "settings");
    EXPECT_EQ(transitions().back(), "CategoryScreenState");
}

TEST_F(SettingsScreenTest, TheGalleryShowsTheServersAvatarsAndGetsPastTheOddOnes) {
    ASSERT_TRUE(server.setDefaultAvatars(31, true));
    // Drops the four pictures from SetUp before the list is loaded from the server. The resulting
    // 37 entries are the 31 avatars and six odd ones.
    zv::AvatarModel::resetForTests();
    bool listed = false;
    zv::AvatarModel::init(api, [&listed](void*) { listed = true; });
    ASSERT_TRUE(eventually([&listed] { return listed; }));
    ASSERT_EQ(zv::AvatarModel::getAvatarsURLs().size(), 37u);
    openSettings();
    recorder->sendEvent("galleryScreen.makeChoise");
    zv::Gallery* gallery = openGallery();
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->getChunkCount(), 2u);
    // The loaded count reaches 37 although entry 0 is broken, so it counts entries dealt with, not
    // pictures shown. Waiting for it proves that a bad entry does not hold up those behind it.
    ASSERT_TRUE(eventually([gallery] { return gallery->getLoadedCount() == 37 && !gallery->isPartInFlight(); }));
    settle();
    const std::string folder = engine::FileUtils::getInstance()->getWritablePath();
    EXPECT_FALSE(std::filesystem::exists(folder + "avatar-0_corrupt.png"));
    EXPECT_TRUE(gallery->isBroken(0));
    EXPECT_TRUE(std::filesystem::exists(folder + "avatar-31.png"));
    // An entry without a proper file name must not have removed or replaced the folder itself.
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    size_t fetched = 0;
    // rfind() with position 0 tests for a prefix. Of the 37 entries 33 lead to a request, so four
    // are settled without one.
    for (const auto& request : server.requests())
        if (request.path.rfind("/pictures/", 0) == 0) ++fetched;
    // The corrupt one, the one with a query and the 31 avatars, each once.
    EXPECT_EQ(fetched, 33u);
    EXPECT_FALSE(screenshot("gallery-server-avatars").empty());
}

TEST_F(SettingsScreenTest, WithoutASessionTheAvatarIgnoresTapsButChangePictureOpensTheGallery) {
    // The picture's centre is the frame's position.
    auto tapAvatar = [this] {
        zv::AvatarFrame* frame = settings().avatarFrame;
        tap(frame->getParent()->convertToWorldSpace(frame->getPosition()));
    };
    openSettings();
    tapAvatar();
    EXPECT_EQ(count("galleryScreen.makeChoise"), 1u) << "with a session the avatar opens the gallery";

    // The screen is taken down and opened again around the session reset, so the second visit
    // starts without a session. The counts run on across both visits: the ignored tap leaves 1,
    // the link makes it 2.
    leave(settings(), root->getCtrls().settingsScreenCtrl);
    zv::Session::resetForTests();
    ASSERT_TRUE(zv::Session::getSid().empty());
    openSettings();
    tapAvatar();
    EXPECT_EQ(count("galleryScreen.makeChoise"), 1u);
    tap(worldCentre(settings().changePictureLink));
    EXPECT_EQ(count("galleryScreen.makeChoise"), 2u);
}

}  // namespace
