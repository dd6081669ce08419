// The next-action screen on the scene: what each mode shows, which
// listener each press reaches, the review answer of "Not Really", and the
// sliding entrance on the virtual clock.
#include "quizscreens/QSNextActionLoggedInScreenCtrl.h"

#include "ViewOnSceneFixture.h"

#include "platform/JavaClasses.h"
#include "quizscreens/QSNextActionLoggedInScreenView.h"
#include "quizscreens/next/ReviewRequestAnswer.h"
#include "support/FakeJava.h"
#include "ui/CommonButton.h"
#include "ui/ImageButton.h"
#include "ui/LabelRichTTF.h"
#include "ui/score/FlipScore.h"
#include "ui/text/Link.h"

#include "engine/text/Label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zv::QSNextActionLoggedInScreenCtrl;

constexpr const char* kLogEvent = "(Ljava/lang/String;Ljava/util/HashMap;)V";

// Binds a controller to a view on the scene. Analytics, server answers and listeners all write to
// `order`, so a comparison of that list checks their sequence too.
class QSNextActionLoggedInScreenTest : public quizscreens_test::ViewOnSceneFixture {
protected:
    QSNextActionLoggedInScreenTest() {
        java.handle(platform::java::kActivityClass, "logEventFirebase", kLogEvent,
                    [this](const platform::JavaArgs& args) {
                        order.push_back("analytics " + args[0].asString());
                        return platform::JavaValue();
                    });
        zv::ReviewRequestAnswer::setObserverForTesting(
            [this](const std::string& answer) { order.push_back("server " + answer); });
        // The view joins the scene before init(), since the widgets the controller binds to exist
        // only while the view is there.
        addView(screen);
        ctrl.init(&screen);
    }
    // The observer is global and captures this fixture, so it must not outlast it.
    ~QSNextActionLoggedInScreenTest() override { zv::ReviewRequestAnswer::setObserverForTesting({}); }

    // Every listener records its name and whether the main button was enabled.
    void listenToAll() {
        const struct {
            void (QSNextActionLoggedInScreenCtrl::*set)(const zv::Callback&);
            const char* name;
        } listeners[] = {
            {&QSNextActionLoggedInScreenCtrl::setPlayAgainListener, "play-again"},
            {&QSNextActionLoggedInScreenCtrl::setPlayAFriendListener, "play-a-friend"},
            {&QSNextActionLoggedInScreenCtrl::setLevelUpListener, "level-up"},
            {&QSNextActionLoggedInScreenCtrl::setReturnHomeListener, "return-home"},
            {&QSNextActionLoggedInScreenCtrl::setPlayWithFriendAgainListener, "play-with-friend-again"},
            {&QSNextActionLoggedInScreenCtrl::setRateYesListener, "rate-yes"},
            {&QSNextActionLoggedInScreenCtrl::setRateNoListener, "rate-no"},
        };
        for (const auto& listener : listeners) {
            // A string of its own for the lambda, which is called long after the table has gone.
            const std::string name = listener.name;
            (ctrl.*listener.set)([this, name](void* argument) {
                // The button's state is read while the listener runs, so the suffix shows what
                // holds during the call and not after it. An argument would show as " (with
                // argument)", and the tests expect none.
                order.push_back(name + (screen.getMainButton()->isEnabled() ? "" : " (main disabled)") +
                                (argument ? " (with argument)" : ""));
            });
        }
    }
    // What is shown, widget by widget, and the texts of the main button and labels.
    std::string shown() const {
        // The names come out in the order of this table, whatever the order on the screen, so
        // expected strings must follow it: mode 5 reads "first second text no yes link".
        const struct {
            const engine::Node* node;
            const char* name;
        } widgets[] = {
            {screen.getMainButton(), "main"},     {screen.getFriendButton(), "friend"},
            {screen.getFirstLabel(), "first"},    {screen.getSecondLabel(), "second"},
            {screen.getFreeText(), "text"},       {screen.getNoButton(), "no"},
            {screen.getYesButton(), "yes"},       {screen.getHomeLink(), "link"},
        };
        std::string out;
        for (const auto& widget : widgets) {
            // A button hides its picture and caption, not itself.
            const auto* button = dynamic_cast<const zv::AnswerButton*>(widget.node);
            // Buttons are asked through their picture, other widgets directly. Asking a button
            // node itself would report a hidden button as shown.
            const bool visible = button ? button->getImageButton()->isVisible() : widget.node->isVisible();
            if (visible) out += std::string(out.empty() ? "" : " ") + widget.name;
        }
        // The three texts are added even when their widgets are hidden. Mode 5 hides the main
        // button, yet its "Play Random Opponent" still appears in the result.
        return out + " | " + screen.getMainButton()->getAnswerLabel()->getString() + " | " +
               screen.getFirstLabel()->getString() + " | " + screen.getSecondLabel()->getString();
    }
    // Every widget at its place, as after the entrance.
    void placeAll() { screen.setPositions(); }
    // A real tap at the widget's centre, so the widgets must be at their places first. Tests that
    // press call placeAll() before.
    void press(const engine::Node* node) { tap(centreOf(node)); }

    zv::QSNextActionLoggedInScreenView screen;
    QSNextActionLoggedInScreenCtrl ctrl;
    testing_support::FakeJava java;
    std::vector<std::string> order;
};

// Compares widgets and texts for the five modes and for two values outside them, 0 and 6.
TEST_F(QSNextActionLoggedInScreenTest, EachModeShowsItsButtonsLabelsAndText) {
    const struct {
        int mode;
        const char* shown;
    } cases[] = {
        {1, "main friend first second | Play Again! | Great Progress! | Keep going..."},
        {2, "main text | Try to Level Up! | Great Progress! | Keep going..."},
        {3, "main text | Return Home | Great Progress! | Keep going..."},
        {4, "main | Play friend again | Great Progress! | Keep going..."},
        {5, "first second text no yes link | Play Random Opponent | Great Progress! | Enjoying Zevolant?"},
        // Other values change nothing: the screen as it was built.
        {0, "main first second text | Play Random Opponent | Great Progress! | Keep going..."},
        {6, "main first second text | Play Random Opponent | Great Progress! | Keep going..."},
    };
    for (const auto& c : cases) {
        // Taking the view off and adding it again rebuilds the widgets, so texts set by the
        // previous row can't leak into this one.
        removeView();
        addView(screen);
        ctrl.init(&screen);
        // init() puts the mode back to 1 whatever the last row left, but doesn't lay the screen
        // out for it. The rows for 0 and 6 show the built state, with the free text and without
        // the friend button.
        EXPECT_EQ(ctrl.getMode(), 1);
        ctrl.setMode(c.mode);
        EXPECT_EQ(shown(), c.shown) << c.mode;
        // The value is stored even when it is not a known mode.
        EXPECT_EQ(ctrl.getMode(), c.mode);
    }
}

// Modes write only the texts they need. Mode 5 puts "Enjoying Zevolant?" into the second label,
// mode 3 leaves it there, and showKeepGoing() brings the label back with that old text.
TEST_F(QSNextActionLoggedInScreenTest, LaterModesKeepTheTextsOfEarlierOnes) {
    ctrl.setMode(5);
    ctrl.setMode(3);
    ctrl.showKeepGoing();
    EXPECT_EQ(shown(), "main first second text | Return Home | Great Progress! | Enjoying Zevolant?");
    // The labels are visible at once but start transparent and fade in over half a second.
    EXPECT_EQ(screen.getFirstLabel()->getOpacity(), 0);
    advance(0.5);
    EXPECT_EQ(screen.getFirstLabel()->getOpacity(), 255);
    EXPECT_EQ(screen.getSecondLabel()->getOpacity(), 255);
    ctrl.setButtonText("Play Ann again");
    EXPECT_EQ(screen.getMainButton()->getAnswerLabel()->getString(), "Play Ann again");
}

// setText() replaces the text at full opacity. showText() replaces it too, but starts again from
// transparent, even if the earlier text was fully shown.
TEST_F(QSNextActionLoggedInScreenTest, FreeTextAtOnceOrFadedIn) {
    ctrl.setMode(2);
    ctrl.setText("No tries left today.");
    EXPECT_EQ(screen.getFreeText()->getString(), "No tries left today.");
    EXPECT_EQ(screen.getFreeText()->getOpacity(), 255);
    ctrl.showText("Waiting for Ann.");
    EXPECT_EQ(screen.getFreeText()->getString(), "Waiting for Ann.");
    EXPECT_EQ(screen.getFreeText()->getOpacity(), 0);
    advance(0.25);
    EXPECT_GT(screen.getFreeText()->getOpacity(), 0);
    EXPECT_LT(screen.getFreeText()->getOpacity(), 255);
    // 0.55 s after showText(), just past the end of the fade.
    advance(0.3);
    EXPECT_EQ(screen.getFreeText()->getOpacity(), 255);
}

// The controller disables the main button, calls the listener of the current mode and enables the
// button again afterwards, so the listener sees it disabled and the check after the press sees it
// enabled.
TEST_F(QSNextActionLoggedInScreenTest, TheMainButtonReachesTheListenerOfTheModeDisabledMeanwhile) {
    listenToAll();
    placeAll();
    const struct {
        int mode;
        std::vector<std::string> heard;
    } cases[] = {
        {1, {"play-again (main disabled)"}},
        {2, {"level-up (main disabled)"}},
        {3, {"return-home (main disabled)"}},
        {4, {"play-with-friend-again (main disabled)"}},
        {5, {}},  // hidden and without meaning
        {0, {}},
        {6, {}},
    };
    for (const auto& c : cases) {
        ctrl.setMode(c.mode);
        screen.getMainButton()->setVisible(true);  // even shown, 5, 0 and 6 do nothing
        // Cleared after the mode is set, so that an empty list means the press itself did nothing.
        order.clear();
        press(screen.getMainButton());
        EXPECT_EQ(order, c.heard) << c.mode;
        EXPECT_TRUE(screen.getMainButton()->isEnabled()) << c.mode;
    }
}

// No entry carries "(main disabled)": these presses leave the main button alone. The review
// answers send their reports first and call the listener last, and only "no" also tells the
// server.
TEST_F(QSNextActionLoggedInScreenTest, TheOtherButtonsAndTheLinkReachTheirListeners) {
    listenToAll();
    placeAll();
    ctrl.setMode(1);
    press(screen.getFriendButton());
    EXPECT_EQ(order, std::vector<std::string>{"play-a-friend"});
    ctrl.setMode(5);
    order.clear();
    press(screen.getYesButton());
    EXPECT_EQ(order, (std::vector<std::string>{"analytics zv_enjoying_zevolant_yes", "rate-yes"}));
    order.clear();
    press(screen.getNoButton());
    EXPECT_EQ(order, (std::vector<std::string>{"analytics zv_enjoying_zevolant_no",
                                               "server enjoying-zevolant-no", "rate-no"}));
    order.clear();
    // The link shares its listener with the main button of mode 3, so both ways home end in the
    // same place.
    tap(screen.getHomeLink()->getPosition());
    EXPECT_EQ(order, std::vector<std::string>{"return-home"});
}

// Without listeners even the analytics and the server answer are left out, not just the calls
// themselves.
TEST_F(QSNextActionLoggedInScreenTest, ThePromptWithoutListenersSendsNothing) {
    placeAll();
    ctrl.setMode(5);
    press(screen.getYesButton());
    press(screen.getNoButton());
    tap(screen.getHomeLink()->getPosition());
    // Back to mode 1, because mode 5 hides the main and the friend button.
    ctrl.setMode(1);
    press(screen.getMainButton());
    press(screen.getFriendButton());
    EXPECT_TRUE(order.empty());
    // The main button is usable after the press although there was no listener to call.
    EXPECT_TRUE(screen.getMainButton()->isEnabled());
}

// Steps through the entrance on the virtual clock: ticks at 0.1 s and 0.2 s, the end at 0.7 s. The
// checks fall at 0.09, 0.11, 0.31, 0.68, 0.72 and 1.72 s, close to either side of the moments that
// matter.
TEST_F(QSNextActionLoggedInScreenTest, TheEntranceEndsHalfASecondAfterItsSecondTick) {
    for (int mode : {1, 2, 3, 4, 5}) {
        removeView();
        addView(screen);
        ctrl.init(&screen);
        ctrl.setMode(mode);
        zv::CommonButton* main = screen.getMainButton();
        zv::CommonButton* friendly = screen.getFriendButton();
        // Transparent and disabled on purpose, so the later checks show that the first tick itself
        // restores both.
        main->setOpacity(0);
        main->setEnabled(false);
        screen.setVisible(false);  // as the morph from the result screen hands the screen over
        int done = 0;
        screen.transformFromResultScreenToNextActionScreenLoggedIn([&done](void* argument) {
            EXPECT_EQ(argument, nullptr);
            ++done;
        });
        EXPECT_EQ(main->getPosition(), screen.getMainButtonStartPosition());
        advance(0.09);
        EXPECT_EQ(main->getPosition(), screen.getMainButtonStartPosition()) << mode;
        EXPECT_FALSE(main->isEnabled());
        advance(0.02);  // first tick: the main button comes, at once enabled and opaque
        EXPECT_TRUE(main->isEnabled()) << mode;
        EXPECT_EQ(main->getOpacity(), 255);
        EXPECT_EQ(friendly->getPosition(), screen.getFriendButtonStartPosition()) << mode;
        advance(0.1);  // second tick at 0.2 s: the friend button starts, even when hidden
        advance(0.1);
        EXPECT_NE(friendly->getPosition(), screen.getFriendButtonStartPosition()) << mode;
        // 0.68 s in: the main button has arrived, but the end is still two hundredths of a second
        // away.
        advance(0.37);
        EXPECT_EQ(done, 0) << mode;
        EXPECT_FALSE(screen.getTotalScore()->isVisible());
        EXPECT_EQ(main->getPosition(), screen.getMainButtonPosition()) << mode;
        advance(0.04);  // 0.5 s after the second tick
        EXPECT_EQ(done, 1) << mode;
        EXPECT_EQ(friendly->getPosition(), screen.getFriendButtonPosition()) << mode;
        EXPECT_FALSE(screen.getTotalScore()->isVisible());  // the morph's to show
        // A further second shows that the callback comes once and that the entrance's schedule has
        // been removed.
        advance(1);
        EXPECT_EQ(done, 1) << mode;
        EXPECT_FALSE(main->isScheduled(zv::QSNextActionLoggedInScreenView::kEntranceKey));
    }
}

// Covers a controller that was never bound and one whose view has gone. In both the journal still
// takes the calls that change the screen, while presses and setEnabled() leave no entry.
TEST_F(QSNextActionLoggedInScreenTest, CallsWithoutWidgetsTouchNothingAndLog) {
    QSNextActionLoggedInScreenCtrl unbound;
    // The listeners belong to `ctrl`, not to `unbound`. The empty `order` at the end therefore
    // speaks for the released controller's main button.
    listenToAll();
    unbound.setMode(2);
    unbound.setText("a");
    unbound.showText("b");
    unbound.setButtonText("c");
    unbound.showKeepGoing();
    unbound.setEnabled(false);
    unbound.onMainButton();
    EXPECT_EQ(unbound.getJournal(), (std::vector<std::string>{"setMode(2)", "setText(a)", "showText(b)",
                                                              "setButtonText(c)", "showKeepGoing()"}));
    EXPECT_TRUE(log().contains("the screen's widgets are not built"));

    // Released: the widgets are gone, the calls are only journaled.
    removeView();
    ctrl.deinit();
    // Drops earlier entries, so the comparison covers just the calls made after the release.
    ctrl.clearJournal();
    ctrl.setMode(5);
    ctrl.showKeepGoing();
    ctrl.onMainButton();
    EXPECT_EQ(ctrl.getJournal(), (std::vector<std::string>{"setMode(5)", "showKeepGoing()"}));
    int done = 0;
    // With no widgets to move, the callback comes at once, without any time passing. A caller
    // waiting for the entrance isn't left hanging.
    screen.transformFromResultScreenToNextActionScreenLoggedIn([&done](void*) { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(order.empty());
}

TEST_F(QSNextActionLoggedInScreenTest, ScreenshotOfEachMode) {
    for (int mode : {1, 2, 3, 4, 5}) {
        removeView();
        addView(screen);
        ctrl.init(&screen);
        placeAll();
        screen.getTotalScore()->setValue("4321");
        ctrl.setMode(mode);
        // The extras follow setMode(), which writes texts of its own: in mode 4 it sets "Play
        // friend again", and that would replace "Play Ann again" if the order were turned round.
        if (mode == 1) ctrl.showKeepGoing();
        if (mode == 2) ctrl.setText("You can try to level up again in 3 hours.");
        if (mode == 3) ctrl.setText("Your answers are in. We will tell you when Ann has played.");
        if (mode == 4) ctrl.setButtonText("Play Ann again");
        // Longer than the half-second fade of the labels, so the picture shows them opaque.
        advance(0.6);
        EXPECT_FALSE(screenshot("next-action-mode-" + std::to_string(mode)).empty()) << mode;
    }
}

}  // namespace
