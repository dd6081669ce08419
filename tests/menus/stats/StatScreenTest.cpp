/*
 * Drives the statistics screen of a running app and compares its two text columns, its size and
 * its log with what a seeded player profile should give. A test first seeds the profile on the
 * fake server and loads it into the model, then enters StatScreenState, and only then reads the
 * view, since the columns are filled from the loaded profile. A test that enters the screen again
 * goes back to HomeScreenState in between. The columns are read as one string each, with rows
 * joined by <br>, so labels and values have to agree row by row.
 */
#include "../MenuScreensFixture.h"

#include "menus/StatScreenScenario.h"
#include "menus/StatScreenView.h"
#include "ui/UIHelper.h"
#include "ui/LabelRichTTF.h"

#include "engine/app/Director.h"
#include "engine/text/Label.h"
#include "app/root/AppScreenView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zv::StatScreenView;

// Every key as the server may send it: strings and integers; "bestCategory"
// missing, "worstCategory" of another type.
constexpr const char* kStats =
    R"({"level":"12","quizzesWon":40,"quizzesLost":"21","winPercentage":"65.6","usersWithHigherWin":"12.5",)"
    R"("totalPowerUpsUsed":17,"powerUpsUsedPerQuiz":"0.3","winsAgainstZevolant":3,"losesAgainstZevolant":"4",)"
    R"("worstCategory":{"name":"Art"},"totalQuestionsCorrect":410,"totalQuestionsIncorrect":200,)"
    R"("totalAttempts":610,"correctPercentage":"67.2","usersWithHigherCorrect":"30.1",)"
    R"("mostConsecutiveQuestionsRight":19,"MostConsecutiveQuizzesWon":"6"})";

// The statistics screen reached from home by a player whose profile the
// fake server seeds through its state route.
class StatScreenTest : public menus_test::MenuScreensFixture {
protected:
    bool withView() const override { return false; }
    // Puts the profile JSON into the server's session, then makes the model load it and waits for
    // the callback, up to 20 seconds. Entering the screen before the load has finished would show
    // the previous profile. The argument is pasted in unquoted, so it must be a complete JSON
    // object.
    void seed(const std::string& profile) {
        ASSERT_TRUE(server.patchSession(sid, R"({"profile":)" + profile + "}"));
        bool loaded = false;
        models->playerProfile.load([&loaded](void*) { loaded = true; }, nullptr);
        ASSERT_TRUE(waitFor([&loaded] { return loaded; }, std::chrono::seconds(20)));
    }
    StatScreenView& view() { return root->getViews().statScreenView; }
    std::string values() { return view().getValuesColumn()->getString(); }
    std::string labels() { return view().getLabelsColumn()->getString(); }
};

TEST_F(StatScreenTest, TheColumnsFollowTheTwoExclusions) {
    // Percent signs are added by the screen: "65.6" becomes 65.6%, while powerUpsUsedPerQuiz stays
    // 0.3. Both categories end as "-", one because its key is missing, the other because it is an
    // object and not a string.
    const std::string head = "12<br>40<br>21<br>65.6%<br>12.5%<br>";
    const std::string tail =
        "<br>-<br>-<br> <br>410<br>200<br>610<br>67.2%<br>30.1%<br> <br>19<br>6";
    // A modifier removes its two rows and one blank line from both columns. The fixed rows make 5
    // + 11 = 16 lines; with both modifiers a single blank line joins them, giving 17. One
    // remaining block adds two rows and another blank line, giving 20, and both blocks give 23.
    struct Case {
        const char* modifiers;
        std::string labelsPart;
        std::string valuesPart;
        int lines;
    } cases[] = {
        {"[]", "<br>Total Power-Ups Used<br>Power-Ups Used Per Quiz<br><br>Wins Against Zevolant<br>Losses Against Zevolant<br>",
         "<br>17<br>0.3<br><br>3<br>4<br>", 23},
        {R"(["withoutPowerups"])", "<br>Wins Against Zevolant<br>Losses Against Zevolant<br>", "<br>3<br>4<br>", 20},
        {R"(["withoutLevelUp"])", "<br>Total Power-Ups Used<br>Power-Ups Used Per Quiz<br>", "<br>17<br>0.3<br>", 20},
        {R"(["withoutPowerups","withoutLevelUp"])", "", "", 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modifiers);
        seed(std::string(R"({"authLevel":2,"zvModifiers":)") + c.modifiers + R"(,"statInfo":)" + kStats + "}");
        ASSERT_TRUE(go("StatScreenState"));
        EXPECT_EQ(labels(),
                  "Your Current Level<br>Total Quizzes Won<br>Total Quizzes Lost<br>Total Win Percentage<br>Users with a "
                  "Higher Win %<br>" +
                      c.labelsPart +
                      "<br>Your Best Category<br>Your Worst Category<br> <br>Total Questions Correct<br>Total Questions "
                      "Incorrect<br>Total Questions Attempted<br>Correct Percentage<br>Users with a Higher Correct "
                      "%<br> <br>Most Consecutive Questions Right<br>Most Consecutive Quizzes Won");
        EXPECT_EQ(values(), head + c.valuesPart + tail);
        EXPECT_EQ(view().getLabelsColumn()->getLinesCount(), c.lines);
        if (std::string(c.modifiers) == "[]") {
            EXPECT_FALSE(screenshot("stats-screen").empty());
        }
        // Leaving the screen lets the next pass enter it anew with the newly seeded modifiers.
        ASSERT_TRUE(go("HomeScreenState"));
    }
    EXPECT_TRUE(log().contains("--- stats: {"));
}

// The layout metrics measured on another display, until the test ends.
class MeasuredOn {
public:
    // Initialising saved also switches the display, so remeasured is built on the new size. On the
    // way out the destructor body restores the old size before remeasured is destroyed, so
    // whatever that member does at its end sees the original display again.
    explicit MeasuredOn(const engine::Size& visible) : saved(resized(visible)) {}
    ~MeasuredOn() { engine::Director::getInstance()->setVisibleSize(saved); }

private:
    static engine::Size resized(const engine::Size& visible) {
        const engine::Size old = engine::Director::getInstance()->getVisibleSize();
        engine::Director::getInstance()->setVisibleSize(visible);
        return old;
    }
    engine::Size saved;  // first: the display changes before the measuring
    menus_test::Remeasured remeasured;
};

TEST_F(StatScreenTest, AShortScreenShrinksTheTableToEndAboveTheBottomMenu) {
    seed(std::string(R"({"authLevel":2,"statInfo":)") + kStats + "}");
    {
        // Wide and short: the width alone would make the table too high.
        MeasuredOn shortScreen(engine::Size(1080, 1000));
        ASSERT_TRUE(go("StatScreenState"));
        zv::LabelRichTTF* column = view().getLabelsColumn();
        const float k = column->getLettersScale();
        // The table height is worked out from the line count and the scaled line height. The
        // column's position is taken as its vertical middle, so the bottom edge lies half a table
        // below it.
        const float tableHeight = column->getLinesCount() * k * column->getLineHeight();
        const float bottom = column->getPositionY() - 0.5f * tableHeight;
        // Shrunk, the table takes exactly the room between the title and the bottom menu.
        const engine::Label* title = view().getTitleLabel();
        const float room = title->getPositionY() - 1.6f * title->getScale() * title->getContentSize().height -
                           UIHelper::getInstance()->bottomMenuHeight;
        EXPECT_NEAR(tableHeight, room, 1.0f);
        EXPECT_GE(bottom, UIHelper::getInstance()->bottomMenuHeight);
        EXPECT_FALSE(screenshot("stats-screen-short").empty());
        // The screen is left while the short display still holds, before MeasuredOn puts the old
        // size back.
        ASSERT_TRUE(go("HomeScreenState"));
    }
}

TEST_F(StatScreenTest, AGuestIsAskedToLogInAndKeepsThePlaceholders) {
    seed(R"({"authLevel":0})");
    std::string message;
    // The listener has to exist before the transition: the message is checked straight after
    // makeTransition, with no frame in between, so the event must be sent during the call itself.
    zv::Scenario ear;
    ear.on("auth.requestLogin.onCancelGoHome", [&message](const zv::Event& event) {
        message = event.getData()["message"].getString();
    });
    ASSERT_TRUE(root->makeTransition("StatScreenState"));
    EXPECT_EQ(message, "Please login or sign up to see your stats");
    // Time passes before the columns are read, so values that arrived late would replace the
    // placeholders and fail the check.
    advance(1.5);
    EXPECT_EQ(values(), StatScreenView::kPlaceholderValues);
}

}  // namespace
