/*
 * Checks the answer markup on its own, then the FAQ page by tapping its links and addresses.
 * Handlers stand in for the Java side: they record alerts, copies and dialog openings in the
 * fixture's fields, and the tests call the dismiss callbacks themselves to play the user's reply.
 * Link and address positions are in page coordinates, so a test first scrolls the wanted point
 * into view and then taps the screen point it gets back.
 */
#include "../MenuScreensFixture.h"

#include "core/native/NativeAlert.h"
#include "core/native/NativeFeedback.h"
#include "menus/FAQScreenScenario.h"
#include "menus/FAQScreenView.h"
#include "menus/faq/FAQMarkup.h"
#include "platform/JavaCallbacks.h"
#include "ui/scroll/ScrollView.h"

#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "app/root/AppScreenView.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

namespace {

using zv::FAQMarkup;
using zv::FAQScreenView;

// JNI signature of a method that takes five strings and returns one. It has to match the signature
// the native side calls with, or the handler is not found.
constexpr const char* kShowAlert =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)"
    "Ljava/lang/String;";

TEST(FAQMarkupTest, BracketsMarkTheLinkAndTheAddressAndLeaveTheShownText) {
    struct Case {
        const char* answer;
        const char* text;
        // Ranges index the shown text, with the end one past the last letter and -1 for none:
        // "Tell us now." has its link at 5 to 7. They count characters, not bytes, so the curly
        // apostrophe, three bytes in UTF-8, counts once and "like" starts at 5. The first opening
        // bracket pairs with the first closing one: an inner "[" stays in the text, and a ">" that
        // comes before its "<" marks nothing.
        int linkFirst, linkEnd, addressFirst, addressEnd;
        const char* address;
    } cases[] = {
        {"Tell [us] now.", "Tell us now.", 5, 7, -1, -1, ""},
        {"Mail <a@b.c> today.", "Mail a@b.c today.", -1, -1, 5, 10, "a@b.c"},
        {"Use [feedback] or <a@b.c>.", "Use feedback or a@b.c.", 4, 12, 16, 21, "a@b.c"},
        {"See <x.org> or [write].", "See x.org or write.", 13, 18, 4, 9, "x.org"},
        {"If you have any comments or additional questions, please [let us know].",
         "If you have any comments or additional questions, please let us know.", 57, 68, -1, -1, ""},
        {"Only [ one and > then <, plus [two].", "Only  one and > then <, plus [two.", 5, 33, -1, -1, ""},
        {"We\u2019d [like] it.", "We\u2019d like it.", 5, 9, -1, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        const FAQMarkup markup = FAQMarkup::parse(c.answer);
        EXPECT_EQ(markup.text, c.text);
        EXPECT_EQ(markup.linkFirst, c.linkFirst);
        EXPECT_EQ(markup.linkEnd, c.linkEnd);
        EXPECT_EQ(markup.addressFirst, c.addressFirst);
        EXPECT_EQ(markup.addressEnd, c.addressEnd);
        EXPECT_EQ(markup.address, c.address);
    }
}

// The FAQ reached from home; the Java part answers the feedback dialog, the
// clipboard (as told) and the message boxes.
class FAQScreenTest : public menus_test::MenuScreensFixture {
protected:
    void SetUp() override {
        MenuScreensFixture::SetUp();
        zv::NativeAlert::installJavaCallback();
        zv::NativeFeedback::installJavaCallback();
        java.handle(platform::java::kNativeAlertClass, "showNativeAlert", kShowAlert,
                    [this](const platform::JavaArgs& args) {
                        alerts.push_back(args[1].asString());
                        // The id is built after the push, so the first alert is "faq-alert-1", the
                        // id a test needs to dismiss it.
                        return platform::JavaValue::string("faq-alert-" + std::to_string(alerts.size()));
                    });
        java.answer(platform::java::kNativeAlertClass, "dismissNativeAlert", "()V");
        java.handle(platform::java::kFeedbackDialogClass, "showNativeFeedback", "()Ljava/lang/String;",
                    [this](const platform::JavaArgs&) {
                        ++feedbackDialogs;
                        return platform::JavaValue::string("");
                    });
        java.handle(platform::java::kClipboardClass, "copyToClipboard", "(Ljava/lang/String;)Z",
                    [this](const platform::JavaArgs& args) {
                        copied.push_back(args[0].asString());
                        // The flag is read at the time of the call, so a test can make copying
                        // fail halfway through. The text is recorded even when the copy fails.
                        return platform::JavaValue::boolean(clipboardWorks);
                    });
        recorder->record({"app.protectFromClearingOnMinimization"});
    }
    void TearDown() override {
        // Runs before the handlers are cleared, so any call it makes into Java still finds one.
        zv::NativeFeedback::showFeedbackDialog(nullptr);
        // The handlers capture this fixture, so they must be gone before it is destroyed.
        platform::clearJavaCallbackHandlers();
        MenuScreensFixture::TearDown();
    }
    FAQScreenView& view() { return root->getViews().faqScreenView; }
    // A point of the page (content coordinates) on the screen.
    engine::Vec2 onScreen(const engine::Vec2& inPage) {
        // Plain addition, which holds as long as the page is neither scaled nor nested in a moved
        // parent.
        return inPage + view().getScrollView()->getPosition() + view().getScrollView()->getContentOffset();
    }
    // Scrolls the page so that the point shows in the middle of the view.
    engine::Vec2 bringIntoView(const engine::Vec2& inPage) {
        zv::ScrollView* page = view().getScrollView();
        const float middle = 0.5f * page->getViewSize().height;
        // A point shows at its own y plus the offset. With a view 1000 high and a point at 300,
        // the offset is 200 and the point lands at 500, the middle.
        page->setContentOffset(engine::Vec2(0, middle - inPage.y));
        // Reads the offset back from the view instead of assuming that the requested one was
        // taken.
        return onScreen(inPage);
    }
    // Between the first and the last letter of a span.
    static engine::Vec2 middleOf(const std::vector<engine::Vec2>& rects, size_t i) {
        // The list holds two points for each span, first letter and last letter, so span i owns
        // entries 2i and 2i + 1. An index past the end throws and fails the test.
        return (rects.at(2 * i) + rects.at(2 * i + 1)) * 0.5f;
    }
    std::vector<std::string> feedbackTexts() {
        std::vector<std::string> texts;
        rapidjson::Document reports;
        // Parse copies what it needs, so the temporary string may go away after this statement.
        reports.Parse(server.reports(sid).c_str());
        // Without a "feedback" member the result is an empty list; rapidjson's [] must not be used
        // on a missing member.
        if (!reports.IsObject() || !reports.HasMember("feedback")) return texts;
        for (const auto& entry : reports["feedback"].GetArray()) texts.push_back(entry["text"].GetString());
        return texts;
    }

    std::vector<std::string> alerts;
    std::vector<std::string> copied;
    int feedbackDialogs = 0;
    bool clipboardWorks = true;
};

TEST_F(FAQScreenTest, ThePageShowsThirteenAnswersWithTheirLinksAndAddresses) {
    ASSERT_TRUE(go("FAQScreenState"));
    ASSERT_EQ(view().getAnswerLabels().size(), 13u);
    EXPECT_EQ(view().getAddresses(),
              (std::vector<std::string>{FAQScreenView::kPrivacyAddress, FAQScreenView::kQuestionsAddress}));
    // Four points are two spans, both here and for the addresses.
    EXPECT_EQ(view().getFeedbackLinkRects().size(), 4u);
    EXPECT_EQ(view().getAddressRects().size(), 4u);
    engine::Label* row7 = view().getAnswerLabels()[6];
    EXPECT_EQ(row7->getString(), std::string("Yes! We\u2019d love to hear from you. Please send them to us through "
                                             "feedback or an email to ") +
                                     FAQScreenView::kQuestionsAddress + ".");
    // The link's letters take the link colour, the others keep the font's.
    const FAQMarkup markup = FAQMarkup::parse("Please send them to us through [feedback] or");
    ASSERT_GT(markup.linkFirst, 0);
    // Turns a position in the parsed part into a letter index of the whole answer. The leading
    // sentence has 35 bytes but 33 letters, because the apostrophe takes three bytes, hence the 2.
    // With the link at 31 in the parsed part, the letter is 64.
    const int link = static_cast<int>(std::string("Yes! We\u2019d love to hear from you. ").size()) - 2 + markup.linkFirst;
    ASSERT_NE(row7->getLetter(link), nullptr);
    EXPECT_EQ(row7->getLetter(link)->getColor(), engine::Color3B(253, 223, 151));
    EXPECT_EQ(row7->getLetter(0)->getColor(), engine::Color3B(255, 255, 255));
    EXPECT_FALSE(screenshot("faq-screen-top").empty());
}

TEST_F(FAQScreenTest, TheFeedbackLinkOpensTheDialogAndItsTextReachesTheServer) {
    ASSERT_TRUE(go("FAQScreenState"));
    // Row 7's link comes first, row 12's second.
    for (size_t link : {0u, 1u}) {
        SCOPED_TRACE(link);
        // The span is measured in page coordinates, so its middle stays valid while the page
        // scrolls under it.
        tap(bringIntoView(middleOf(view().getFeedbackLinkRects(), link)));
        EXPECT_EQ(feedbackDialogs, static_cast<int>(link) + 1);
    }
    EXPECT_FALSE(screenshot("faq-screen-row12").empty());
    // Each opening of the dialog asks once for this protection, so two taps leave two events.
    EXPECT_EQ(recorder->events,
              (std::vector<std::string>{"app.protectFromClearingOnMinimization", "app.protectFromClearingOnMinimization"}));
    platform::feedbackDidDismiss(platform::JavaValue::string("a"), 0, platform::JavaValue::string("More maps, please"));
    ASSERT_TRUE(answered("Auth.sendFeedback", 1));
    EXPECT_EQ(feedbackTexts(), std::vector<std::string>{"More maps, please"});
    // What the player wrote must not end up in the log.
    EXPECT_FALSE(log().contains("More maps, please"));
    // An empty text is not sent.
    platform::feedbackDidDismiss(platform::JavaValue::string("a"), 0, platform::JavaValue::string(""));
    // A wrongly sent request would need time to arrive; counting at once could miss it.
    settle();
    EXPECT_EQ(server.count("Auth.sendFeedback"), 1u);
}

TEST_F(FAQScreenTest, ATapOnAnAddressCopiesItAndAFailedCopyShowsNothing) {
    ASSERT_TRUE(go("FAQScreenState"));
    tap(bringIntoView(middleOf(view().getAddressRects(), 1)));
    frames(3);
    EXPECT_EQ(copied, std::vector<std::string>{FAQScreenView::kQuestionsAddress});
    EXPECT_EQ(alerts, std::vector<std::string>{zv::FAQScreenScenario::kCopiedMessage});
    EXPECT_EQ(feedbackDialogs, 0);
    EXPECT_FALSE(screenshot("faq-screen-copied").empty());
    // Closes the first message box under the id the handler gave it, before the next tap.
    platform::alertDidDismiss(platform::JavaValue::string("faq-alert-1"), -1);
    advance(0.5);

    clipboardWorks = false;
    tap(bringIntoView(middleOf(view().getAddressRects(), 0)));
    frames(3);
    // The second copy was attempted, as the recorded address shows, but its false result adds no
    // alert to the first.
    EXPECT_EQ(copied, (std::vector<std::string>{FAQScreenView::kQuestionsAddress, FAQScreenView::kPrivacyAddress}));
    EXPECT_EQ(alerts.size(), 1u);
}

TEST_F(FAQScreenTest, ADragAcrossALinkTriggersNothing) {
    ASSERT_TRUE(go("FAQScreenState"));
    const engine::Vec2 at = bringIntoView(middleOf(view().getFeedbackLinkRects(), 0));
    const float unit = view().getUnit();
    // Begins one unit below the link's middle, crosses it and ends 0.2 units above.
    touchBegan(at - engine::Vec2(0, unit));
    touchMoved(at);
    touchEnded(at + engine::Vec2(0, 0.2f * unit));
    const engine::Vec2 sideways = bringIntoView(middleOf(view().getAddressRects(), 1));
    // Here the finger lifts exactly on the address, so a release on a span is not enough when the
    // touch began a unit away.
    touchBegan(sideways - engine::Vec2(unit, 0));
    touchEnded(sideways);
    EXPECT_EQ(feedbackDialogs, 0);
    EXPECT_TRUE(copied.empty());
}

TEST_F(FAQScreenTest, TheScoringAnswerMentionsDoublingOnlyWithPowerUps) {
    struct Case {
        const char* modifiers;
        std::string answer;
    } cases[] = {
        {"[]", std::string(FAQScreenView::kScoringAnswer) + FAQScreenView::kDoublingSentence},
        {R"(["withoutPowerups"])", FAQScreenView::kScoringAnswer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modifiers);
        // The profile has to be set before the screen is entered, because the answer is chosen
        // from its modifiers. Going home at the end of each round makes the next round enter the
        // FAQ anew.
        models->playerProfile.set(std::string(R"({"id":"p1","authLevel":2,"zvModifiers":)") + c.modifiers + "}");
        ASSERT_TRUE(go("FAQScreenState"));
        ASSERT_EQ(view().getAnswerLabels().size(), 13u);
        // Index 10 is the eleventh row.
        EXPECT_EQ(view().getAnswerLabels()[10]->getString(), c.answer);
        ASSERT_TRUE(go("HomeScreenState"));
    }
}

}  // namespace
