/*
 * Runs the user name step of sign-up against the fake server, from the first typed letter to the
 * change of screen. A typed text is checked about a second later; the answer sets the error text
 * and Submit, and Submit then sends the name and reloads the profile. The counts given to
 * typeAndCheck and answered are running totals within a test, so an added check shifts the later
 * numbers. Outcomes are read in three places: the controller, the values kept in UserDefault and
 * the profile in the server's session. The gallery test leaves the step and comes back, so there
 * the stored values have to rebuild it.
 */
#include "AccountScreensFixture.h"

#include "accountscreens/SignUp2ScreenCtrl.h"
#include "accountscreens/SignUp2ScreenScenario.h"
#include "accountscreens/SignUp2ScreenView.h"
#include "account/avatars/AvatarModel.h"
#include "menus/GalleryScreenCtrl.h"
#include "menus/GalleryScreenView.h"

#include "engine/storage/UserDefault.h"
#include "app/root/AppScreenView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Scenario2 = zv::SignUp2ScreenScenario;

class SignUp2ScreenTest : public accountscreens_test::AccountScreensFixture {
protected:
    void SetUp() override {
        AccountScreensFixture::SetUp();
        // The order test on Submit looks for auth.login among the recorder's events, so the name
        // has to be recorded before any test acts.
        recorder->record({"galleryScreen.makeChoise", "auth.login"});
        hideLogIn();
        screens.current = "SignUp2ScreenState";
        // The stored values refill the step on a return from the gallery, and one test reads the
        // Submit flag expecting false. Values left by an earlier test would upset both, so they go
        // before the step is shown.
        for (const char* key : {Scenario2::kUserNameKey, Scenario2::kErrorKey, Scenario2::kSubmitKey})
            engine::UserDefault::getInstance()->deleteValueForKey(key);
        showStep();
    }
    void TearDown() override {
        hide(view());
        AccountScreensFixture::TearDown();
    }
    // Also called a second time within a test, on the way back from the gallery, hence the hide
    // first: the old widgets must be off the scene before new ones are built. The controller is
    // bound last, when its widgets exist. A failed ASSERT here leaves only this helper, and the
    // test goes on.
    void showStep() {
        hide(view());
        view().initWidgets();
        ASSERT_EQ(view().getScreenWidgets().getNodes().size(), 5u);
        for (engine::Node* node : view().getScreenWidgets().getNodes()) scene()->addChild(node);
        step2().init(&view());
        step();
    }
    // Typed, then the check a second later, answered by the server.
    void typeAndCheck(const std::string& name, size_t checks) {
        // A change of the text turns Submit off at once, before any answer, so a name just typed
        // can't be sent on the strength of the one before it.
        type(view().getUserNameBox(), name);
        EXPECT_FALSE(step2().getSubmitEnabled());
        advance(1.1);
        // A text under three characters gets its length error without a request, so waiting for an
        // answer would fail. "ab" stays local, while "a b" has three characters and goes to the
        // server.
        if (name.size() >= 3) {
            ASSERT_TRUE(answered("Auth.checkUserNameNotTaken", checks));
        }
        frames(3);
    }

    // The server's code for a user name, asked outside the game.
    int serverCode(const std::string& method, const std::string& name) {
        // The call goes past the screen and its delay, so the server's rules are seen alone. The
        // -1 means no answer yet; it is also what comes back, with a failed EXPECT, if none
        // arrives in 20 seconds.
        zv::ApiObject args;
        args["sid"] = sid;
        args["userName"] = name;
        int code = -1;
        api.call("Auth", method, args, [&code](const zv::ApiObject& result) { code = result["code"].getInt(); }, {});
        EXPECT_TRUE(waitFor([&code] { return code != -1; }, std::chrono::seconds(20)));
        return code;
    }

    zv::SignUp2ScreenView& view() { return root->getViews().signUp2ScreenView; }
    zv::SignUp2ScreenCtrl& step2() { return ctrls().signUp2ScreenCtrl; }
};

// Codes 21 to 26 each have a text. The neighbours 0 and 27 give an empty string, which the screen
// shows as no error.
TEST_F(SignUp2ScreenTest, EveryServerCodeHasItsText) {
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {21, "Please enter a User Name"},
        {22, "User Name must be between 3 and 12 characters"},
        {23, "User Names cannot have spaces"},
        {24, "User Names must begin with letter"},
        {25, "User Name not available, please try again"},
        {26, "Please remove special characters from your User Name and try again"},
        {0, ""},
        {27, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Scenario2::getStringFromErrorCode(c.code), c.text) << c.code;
}

TEST_F(SignUp2ScreenTest, TheNameIsCheckedASecondAfterEachChange) {
    const struct {
        const char* name;
        const char* error;
        bool submit;
    } cases[] = {
        {"ab", "User Name must be between 3 and 12 characters", false},
        {"a b", "User Names cannot have spaces", false},
        {"1abc", "User Names must begin with letter", false},
        {"ab$c", "Please remove special characters from your User Name and try again", false},
        {"kim_42", "", true},
    };
    // Counts just the texts that reach the server: 0 after "ab", then 1, 2 and 3 for the three
    // refused ones and 4 for "kim_42".
    size_t checks = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name).size() >= 3) ++checks;
        typeAndCheck(c.name, checks);
        EXPECT_EQ(step2().getErrorString(), c.error);
        EXPECT_EQ(step2().getSubmitEnabled(), c.submit);
        if (std::string(c.name).size() >= 3) {
            EXPECT_EQ(engine::UserDefault::getInstance()->getBoolForKey(Scenario2::kSubmitKey, false), c.submit);
        }
    }
    screenshot("signup2-free-name");
}

// Typing again doesn't call off the check already due. The first is due at 1.0 s and the second at
// 0.9 + 1 = 1.9 s; the clock is stopped at 1.1 s, between the two, and then moved to 2.2 s.
TEST_F(SignUp2ScreenTest, ALateFreeForAnEarlierTextIsIgnored) {
    type(view().getUserNameBox(), "kim_42");
    advance(0.9);
    type(view().getUserNameBox(), "1ab");
    advance(0.2);  // the check for "kim_42" goes out while the box holds "1ab"
    ASSERT_TRUE(answered("Auth.checkUserNameNotTaken", 1));
    frames(3);
    EXPECT_FALSE(step2().getSubmitEnabled());
    // The stored flag is checked too: a wrong true there would stay hidden now and turn Submit on
    // after a visit to the gallery.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey(Scenario2::kSubmitKey, false));
    advance(1.1);
    ASSERT_TRUE(answered("Auth.checkUserNameNotTaken", 2));
    advance(0.1);
    frames(3);
    EXPECT_EQ(step2().getErrorString(), "User Names must begin with letter");
    EXPECT_FALSE(step2().getSubmitEnabled());
    screenshot("signup2-error");
}

// A free name takes effect a tick after its answer: a change of the text
// in between leaves Submit off until the new text has its own answer.
TEST_F(SignUp2ScreenTest, AFreeNameLandingAfterTheTextChangedLeavesSubmitOff) {
    typeAndCheck("kim_42", 1);
    ASSERT_TRUE(step2().getSubmitEnabled());
    step2().setAvailable(true);  // as the answer for "kim_42" does
    type(view().getUserNameBox(), "1ab");
    // This is the tick on which the pending free answer would take effect. The text has changed
    // since, so it must be dropped.
    frames(1);
    EXPECT_FALSE(step2().getSubmitEnabled());
    advance(1.1);
    ASSERT_TRUE(answered("Auth.checkUserNameNotTaken", 2));
    frames(3);
    EXPECT_EQ(step2().getErrorString(), "User Names must begin with letter");
    EXPECT_FALSE(step2().getSubmitEnabled());

    // A text that is free again gets Submit back.
    typeAndCheck("kim_43", 3);
    EXPECT_EQ(step2().getErrorString(), "");
    EXPECT_TRUE(step2().getSubmitEnabled());
}

TEST_F(SignUp2ScreenTest, SubmitPublishesProfileChangedBeforeHomeAndAuthLoginAfter) {
    typeAndCheck("kim_42", 1);
    ASSERT_TRUE(step2().getSubmitEnabled());
    step2().submitPressed();
    // The controls are locked while the update is under way, which keeps a second press from
    // sending the name twice.
    EXPECT_FALSE(step2().isEnabled());
    ASSERT_TRUE(answered("Auth.updateUsername", 1));
    ASSERT_TRUE(answered("Auth.getMyProfile", 1));
    frames(4);
    std::vector<std::string> order;
    // Keeps these three events and drops the rest, so others may come in between, but one of the
    // three published twice or out of turn fails the comparison.
    for (const auto& entry : recorder->events)
        if (entry == "profile.changed" || entry == "auth.login" || entry == "screens.makeTransition:HomeScreenState")
            order.push_back(entry);
    EXPECT_EQ(order, (std::vector<std::string>{"profile.changed", "screens.makeTransition:HomeScreenState",
                                               "auth.login"}));
    EXPECT_EQ(std::string(state()["profile"]["nickname"].GetString()), "kim_42");
}

TEST_F(SignUp2ScreenTest, AFailedUpdateGivesTheControlsBack) {
    // Put into the controller directly, since the typed path would leave Submit off for this name.
    // submitPressed sends what the controller holds, and the server refuses the blank with code
    // 23.
    step2().setUserName("a b", false);
    step2().submitPressed();
    EXPECT_FALSE(step2().isEnabled());
    ASSERT_TRUE(answered("Auth.updateUsername", 1));
    EXPECT_EQ(lastAlert(), "Error|Username is not valid.|Ok||");
    EXPECT_TRUE(step2().isEnabled());
    EXPECT_TRUE(transitions().empty());
}

// The nickname "You" counts as no name yet: the arrival from the first sign-up step shows an empty
// box with the text of code 21, not a name the player could submit.
TEST_F(SignUp2ScreenTest, ANicknameYouArrivesAsAnEmptyBox) {
    models->setPlayerProfileDataJSON("{\"nickname\":\"You\"}");
    transitionEnded("SignUpScreenState", "SignUp2ScreenState");
    EXPECT_EQ(step2().getUserName(), "");
    EXPECT_EQ(step2().getErrorString(), "Please enter a User Name");
}

TEST_F(SignUp2ScreenTest, AnUnsafePictureNameSendsNoUpdate) {
    // The update sends the last part of the picture's address as the file name. Here that part is
    // ".." and then nothing at all, and neither may be sent.
    for (const char* image : {"http://127.0.0.1/avatars/..", "http://127.0.0.1/avatars/"}) {
        zv::ApiObject data;
        data["image"] = image;
        recorder->sendEvent("galleryScreen.choosed", data);
    }
    frames(3);
    // The count is read after the frames and the settling, so that a request sent by mistake would
    // have had time to arrive.
    EXPECT_TRUE(settle());
    EXPECT_EQ(server.count("Auth.updateAvatar"), 0u);
}

TEST_F(SignUp2ScreenTest, ATakenNameIsRefusedByTheServerWithCode25) {
    typeAndCheck("bram", 1);  // a roster player's name in other letters
    EXPECT_EQ(step2().getErrorString(), "User Name not available, please try again");
    EXPECT_FALSE(step2().getSubmitEnabled());
    // Submit sent anyway is refused the same way.
    step2().setUserName("Bram", false);
    step2().submitPressed();
    ASSERT_TRUE(answered("Auth.updateUsername", 1));
    EXPECT_EQ(lastAlert(), "Error|Username is not valid.|Ok||");
    EXPECT_NE(std::string(state()["profile"]["nickname"].GetString()), "Bram");
}

// The server checks a name's rules in the order of its codes: emptiness,
// length, blanks, the first letter, whether it is taken, the characters.
TEST_F(SignUp2ScreenTest, TheServerChecksTheNameRulesInTheOrderOfTheirCodes) {
    const struct {
        const char* name;
        int code;
    } cases[] = {
        {"", 21},
        {"ab", 22},
        {"a b c d e f g h", 22},  // too long and with blanks: the length first
        {"a b", 23},
        {"1 ab", 23},             // blanks before the first letter
        {"1abc", 24},
        {"_abc", 24},
        {"Ada", 25},
        {"ada", 25},
        {"ab$c", 26},
        {"kim-42", 26},
        {"abcdefghijkl", 1},
        {"kim_42", 1},
    };
    // updateUsername really renames the player for each case with code 1, first to "abcdefghijkl",
    // whose 12 characters are the longest allowed, then to "kim_42". That name is the one left at
    // the end, so the order of the cases matters.
    for (const char* method : {"checkUserNameNotTaken", "updateUsername"})
        for (const auto& c : cases) EXPECT_EQ(serverCode(method, c.name), c.code) << method << " " << c.name;
    EXPECT_EQ(std::string(state()["profile"]["nickname"].GetString()), "kim_42");
}

TEST_F(SignUp2ScreenTest, ChangePictureThroughTheGalleryKeepsNameErrorAndSubmit) {
    zv::AvatarModel::getAvatarsURLs() = {server.url("/pictures/iphone5/avatar-1.png"),
                                         server.url("/pictures/iphone5/avatar-2.png"),
                                         server.url("/pictures/iphone5/avatar-3.png")};
    typeAndCheck("kim_42", 1);
    ASSERT_TRUE(step2().getSubmitEnabled());
    step2().changePicturePressed();
    EXPECT_EQ(transitions(), std::vector<std::string>{"GalleryScreenState"});
    engine::UserDefault* stored = engine::UserDefault::getInstance();
    // The name and the Submit flag are stored before the screen changes, because the widgets that
    // show them are about to be taken down.
    EXPECT_EQ(stored->getStringForKey(Scenario2::kUserNameKey, ""), "kim_42");
    EXPECT_TRUE(stored->getBoolForKey(Scenario2::kSubmitKey, false));

    // Into the gallery: the step's widgets go, the gallery's come.
    hide(view());
    zv::GalleryScreenView& galleryView = root->getViews().galleryScreenView;
    zv::GalleryScreenCtrl& gallery = ctrls().galleryScreenCtrl;
    galleryView.initWidgets();
    for (engine::Node* node : galleryView.getScreenWidgets().getNodes()) scene()->addChild(node);
    gallery.init(&galleryView);
    screens.current = "GalleryScreenState";
    transitionBegun(Scenario2::kState, "GalleryScreenState");
    transitionEnded(Scenario2::kState, "GalleryScreenState");
    frames(3);
    ASSERT_NE(gallery.getShownGallery(), nullptr);
    // Choosing is reported straight to the scenario, in place of a tap on a picture, and that
    // alone asks for the way back.
    standing().galleryScreenScenario.onPictureChosen(server.url("/pictures/iphone5/avatar-2.png"));
    EXPECT_EQ(transitions().back(), Scenario2::kState);

    // Back: the step is built anew, then filled from the stored state.
    hide(galleryView);
    gallery.deinit();
    screens.current = Scenario2::kState;
    showStep();
    transitionBegun("GalleryScreenState", Scenario2::kState);
    // The stored values are back when the change begins, before it ends, so the player doesn't see
    // an empty step slide in.
    EXPECT_EQ(step2().getUserName(), "kim_42");
    EXPECT_EQ(step2().getErrorString(), "");
    EXPECT_TRUE(step2().getSubmitEnabled());
    transitionEnded("GalleryScreenState", Scenario2::kState);
    ASSERT_TRUE(answered("Auth.updateAvatar", 1));
    // The profile reloads under the busy overlay.
    for (int i = 0; i < 100 && busyShowing(); ++i) {
        // At most 100 rounds, so an overlay that stays up fails the check below and doesn't hang
        // the run.
        frames(1);
        settle();
    }
    EXPECT_FALSE(busyShowing());
    const auto sent = args(server.requests("Auth.updateAvatar").at(0));
    EXPECT_EQ(std::string(sent["filename"].GetString()), "avatar-2.png");
    EXPECT_EQ(std::string(state()["profile"]["image"].GetString()), server.url("/pictures/iphone5/avatar-2.png"));
    EXPECT_EQ(step2().getAvatar(), models->playerProfile.getAvatar());
    EXPECT_NE(step2().getAvatar().find("avatar-2.png"), std::string::npos);
    // The name, its error and Submit are as they were, a while later too.
    advance(1.5);
    // The 1.5 s outlast the one-second delay, so a check set off by refilling the box would have
    // shown its effect by now.
    EXPECT_EQ(step2().getUserName(), "kim_42");
    EXPECT_TRUE(step2().getSubmitEnabled());
    screenshot("signup2-after-gallery");
}

}  // namespace
