#include "AccountScreensFixture.h"

#include "accountscreens/SignUp2ScreenCtrl.h"
#include "accountscreens/SignUp2ScreenScenario.h"
#include "accountscreens/SignUp2ScreenView.h"

#include "engine/storage/UserDefault.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Scenario2 = zv::SignUp2ScreenScenario;

class SignUp2ScreenTest : public accountscreens_test::AccountScreensFixture {
protected:
    void SetUp() override {
        AccountScreensFixture::SetUp();
        recorder->record({"galleryScreen.makeChoise", "auth.login"});
        hideLogIn();
        screens.current = "SignUp2ScreenState";
        for (const char* key : {Scenario2::kUserNameKey, Scenario2::kErrorKey, Scenario2::kSubmitKey})
            engine::UserDefault::getInstance()->deleteValueForKey(key);
        showStep();
    }
    void TearDown() override {
        hide(view());
        AccountScreensFixture::TearDown();
    }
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
        type(view().getUserNameBox(), name);
        EXPECT_FALSE(step2().getSubmitEnabled());
        advance(1.1);
        if (name.size() >= 3) {
            ASSERT_TRUE(answered("Auth.checkUserNameNotTaken", checks));
        }
        frames(3);
    }

    zv::SignUp2ScreenView& view() { return root->getViews().signUp2ScreenView; }
    zv::SignUp2ScreenCtrl& step2() { return ctrls().signUp2ScreenCtrl; }
};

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

TEST_F(SignUp2ScreenTest, ALateFreeForAnEarlierTextIsIgnored) {
    type(view().getUserNameBox(), "kim_42");
    advance(0.9);
    type(view().getUserNameBox(), "1ab");
    advance(0.2);  // the check for "kim_42" goes out while the box holds "1ab"
    ASSERT_TRUE(answered("Auth.checkUserNameNotTaken", 1));
    frames(3);
    EXPECT_FALSE(step2().getSubmitEnabled());
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey(Scenario2::kSubmitKey, false));
    advance(1.1);
    ASSERT_TRUE(answered("Auth.checkUserNameNotTaken", 2));
    advance(0.1);
    frames(3);
    EXPECT_EQ(step2().getErrorString(), "User Names must begin with letter");
    EXPECT_FALSE(step2().getSubmitEnabled());
    screenshot("signup2-error");
}

TEST_F(SignUp2ScreenTest, SubmitPublishesProfileChangedBeforeHomeAndAuthLoginAfter) {
    typeAndCheck("kim_42", 1);
    ASSERT_TRUE(step2().getSubmitEnabled());
    step2().submitPressed();
    EXPECT_FALSE(step2().isEnabled());
    ASSERT_TRUE(answered("Auth.updateUsername", 1));
    ASSERT_TRUE(answered("Auth.getMyProfile", 1));
    frames(4);
    std::vector<std::string> order;
    for (const auto& entry : recorder->events)
        if (entry == "profile.changed" || entry == "auth.login" || entry == "screens.makeTransition:HomeScreenState")
            order.push_back(entry);
    EXPECT_EQ(order, (std::vector<std::string>{"profile.changed", "screens.makeTransition:HomeScreenState",
                                               "auth.login"}));
    EXPECT_EQ(std::string(state()["profile"]["nickname"].GetString()), "kim_42");
}

TEST_F(SignUp2ScreenTest, AFailedUpdateGivesTheControlsBack) {
    step2().setUserName("a b", false);
    step2().submitPressed();
    EXPECT_FALSE(step2().isEnabled());
    ASSERT_TRUE(answered("Auth.updateUsername", 1));
    EXPECT_EQ(lastAlert(), "Error|Username is not valid.|Ok||");
    EXPECT_TRUE(step2().isEnabled());
    EXPECT_TRUE(transitions().empty());
}

TEST_F(SignUp2ScreenTest, ANicknameYouArrivesAsAnEmptyBox) {
    models->setPlayerProfileDataJSON("{\"nickname\":\"You\"}");
    transitionEnded("SignUpScreenState", "SignUp2ScreenState");
    EXPECT_EQ(step2().getUserName(), "");
    EXPECT_EQ(step2().getErrorString(), "Please enter a User Name");
}

TEST_F(SignUp2ScreenTest, AnUnsafePictureNameSendsNoUpdate) {
    for (const char* image : {"http://127.0.0.1/avatars/..", "http://127.0.0.1/avatars/"}) {
        zv::ApiObject data;
        data["image"] = image;
        recorder->sendEvent("galleryScreen.choosed", data);
    }
    frames(3);
    EXPECT_TRUE(settle());
    EXPECT_EQ(server.count("Auth.updateAvatar"), 0u);
}

}  // namespace
