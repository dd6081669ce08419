/*
 * Drives the category screen inside the running app against the fake server, from loading the list
 * to storing and sending slider changes. A visit loads the rows, a slider tap writes the whole
 * list to a local file, and leaving the screen sends that file. The file is the state the tests
 * share with the scenario: it reads "" before the first change, holds a full request while a
 * change is pending and becomes "{}" once the server accepts it. Replies are held or scripted
 * where a test needs an exact order of events.
 */
#include "../MenuScreensFixture.h"

#include "core/config/Files.h"
#include "menus/CategoryScreenScenario.h"
#include "menus/CategoryScreenView.h"
#include "menus/category/CategoryTouch.h"
#include "menus/category/CategoryWidget.h"
#include "menus/category/SubcategoryWidget.h"
#include "ui/Hourglass.h"
#include "ui/scroll/ScrollView.h"

#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/PanelButton.h"
#include "engine/ui/Slider.h"
#include "app/root/AppScreenView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zv::CategoryScreenScenario;
using zv::CategoryWidget;
using zv::SubcategoryWidget;

// The fake server counts, holds and scripts requests under these names, so they must match the
// calls the scenario makes.
constexpr const char* kLoad = "Game.getCategoriesPreferences";
constexpr const char* kSend = "Game.setCategoriesPreferences";

// The category screen reached from home, filled from the fake server's
// default set: Science (Space 0.5, Animals 0.75), Geography (Capitals 1,
// Flags 0.25, Rivers 0), History (locked until level 5), Sports (Football 0.5).
class CategoryScreenTest : public menus_test::MenuScreensFixture {
protected:
    zv::CategoryScreenView& view() { return root->getViews().categoryScreenView; }
    CategoryScreenScenario& scenario() { return standing().categoryScreenScenario; }
    // Tells apart two kinds of empty: "" means nothing was ever stored in this test, "{}" means
    // the scenario emptied the file.
    std::string file() const { return zv::Files::getInstance()->readStringFromFile(CategoryScreenScenario::kFileName); }
    void store(const std::string& text) { writeFile(CategoryScreenScenario::kFileName, text); }
    CategoryWidget* row(size_t i) { return view().getCategories().at(i); }
    SubcategoryWidget* slider(size_t r, size_t s) { return row(r)->getSubcategories().at(s); }

    // Enters the screen and waits for its list.
    void enter(size_t loads = 1) {
        ASSERT_TRUE(go("CategoryScreenState"));
        ASSERT_TRUE(answered(kLoad, loads));
        advance(0.2);
        // Four is the size of the default set, so tests that seed their own list go to the screen
        // by hand instead.
        ASSERT_EQ(view().getCategories().size(), 4u);
    }
    // Leaving is what triggers the send, and the reply then has to be processed, so the file and
    // the send count are read only after this returns.
    void leave() {
        ASSERT_TRUE(go("HomeScreenState"));
        settle();
        pump();
    }
    // The sliders are tapped only after their row has been opened here; the 0.6 seconds give the
    // fold time to finish before their positions are read.
    void unfold(size_t r) {
        tap(centreOf(row(r)->getFoldButton()));
        advance(0.6);
        ASSERT_TRUE(row(r)->isExpanded());
    }
    // A point on the widget at the fraction fx of its width, on the slider's line.
    engine::Vec2 onTrack(SubcategoryWidget* widget, float fx) {
        // The x comes from the whole widget and the y from the slider, since the slider's line
        // need not be the widget's middle. Taps land on steps: 0.03 gives 0.0, 0.5 gives 0.5 and
        // 0.97 gives 1.0.
        const engine::Vec2 line = centreOf(widget->getSlider());
        return engine::Vec2(pointOf(widget, fx, 0.5f).x, line.y);
    }
    engine::Vec2 ball(SubcategoryWidget* widget) {
        return widget->getSlider()->convertToWorldSpace(widget->getSlider()->getSlidBallRenderer()->getPosition());
    }
    // The result is compared with the file as text, so the member order, sid before data, and the
    // lack of spaces matter.
    std::string request(const std::string& data) const { return R"({"sid":")" + sid + R"(","data":)" + data + "}"; }
};

// A printf format whose single %s is the preference of Space; any other percent sign added here
// would have to be doubled. History carries no subcategories member because a locked row is stored
// by name alone.
const char* const kDefaultData =
    R"([{"name":"Science","subcategories":[{"preference":%s,"name":"Space","id":11},)"
    R"({"preference":0.75,"name":"Animals","id":12}]},)"
    R"({"name":"Geography","subcategories":[{"preference":1.0,"name":"Capitals","id":21},)"
    R"({"preference":0.25,"name":"Flags","id":22},{"preference":0.0,"name":"Rivers","id":23}]},)"
    R"({"name":"History"},{"name":"Sports","subcategories":[{"preference":0.5,"name":"Football","id":41}]}])";

// The preference is passed as text so that the caller fixes its spelling: "1.0" matches the stored
// file, "1" would not.
std::string defaultData(const std::string& space) {
    char buffer[1024];
    // snprintf cuts the text at the buffer's size, so a much longer default set needs a larger
    // buffer.
    snprintf(buffer, sizeof buffer, kDefaultData, space.c_str());
    return buffer;
}

TEST_F(CategoryScreenTest, TheListShowsTheServersCategoriesAndAChangeIsStoredThenSentOnLeaving) {
    enter();
    EXPECT_EQ(row(0)->getTitleLabel()->getString(), "Science");
    EXPECT_EQ(row(2)->getTitleLabel()->getString(), "History (unlock at level 5)");
    EXPECT_TRUE(row(2)->isLocked());
    EXPECT_TRUE(row(2)->getSubcategories().empty());
    EXPECT_EQ(row(1)->getSubcategories().size(), 3u);
    EXPECT_FLOAT_EQ(slider(0, 1)->getPreference(), 0.75f);
    EXPECT_FALSE(screenshot("category-screen-folded").empty());

    unfold(0);
    EXPECT_FALSE(screenshot("category-screen-open").empty());
    // Opening a row is not a change, so nothing has been written yet.
    EXPECT_EQ(file(), "");
    // Space starts at 0.5, and a tap near the right end takes it to the top step, 1.0.
    tap(onTrack(slider(0, 0), 0.97f));
    EXPECT_FLOAT_EQ(slider(0, 0)->getPreference(), 1.0f);
    // Members in order, preferences as steps, the locked row by its name only.
    EXPECT_EQ(file(), request(defaultData("1.0")));
    EXPECT_TRUE(scenario().isEdited());
    // The change is only in the local file so far; the request goes out on leaving.
    EXPECT_EQ(server.count(kSend), 0u);

    leave();
    ASSERT_EQ(server.count(kSend), 1u);
    EXPECT_EQ(file(), "{}");
    rapidjson::Document sent = args(server.requests(kSend).at(0));
    EXPECT_STREQ(sent["sid"].GetString(), sid.c_str());
    EXPECT_EQ(sent["data"][0]["subcategories"][0]["preference"].GetDouble(), 1.0);
    // The server answers the next load with what it kept.
    rapidjson::Document kept;
    kept.Parse(server.categories(sid).c_str());
    EXPECT_EQ(kept["categories"][0]["subcategories"][0]["preference"].GetDouble(), 1.0);
}

// The file is the only copy of an unsent change, so it may be dropped for code 1 alone. Codes 0
// and 2 and a reply without a code all leave it as it was.
TEST_F(CategoryScreenTest, OnlyAnAcceptedSendEmptiesTheFile) {
    const std::string pending = request(defaultData("0.25"));
    struct Case {
        const char* reply;
        bool emptied;
    } cases[] = {{R"({"code":0})", false}, {R"({"code":2})", false}, {R"({})", false}, {R"({"code":1})", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // Stored anew in each round, so that every reply meets the same pending request whatever
        // the round before did to the file.
        store(pending);
        ASSERT_TRUE(server.replyResult(kSend, c.reply, 1));
        scenario().sendLog();
        settle();
        pump();
        EXPECT_EQ(file(), c.emptied ? "{}" : pending);
    }
    // A malformed request is refused by the server itself and kept.
    const std::string offStep = request(R"([{"name":"Science","subcategories":[{"preference":0.3,"name":"Space","id":11}]}])");
    store(offStep);
    scenario().sendLog();
    settle();
    pump();
    EXPECT_EQ(file(), offStep);
}

// The stored sid is replaced when the request is sent, so a change that outlives its session still
// reaches the server.
TEST_F(CategoryScreenTest, AFileWrittenInAnEarlierServerSessionGoesOutUnderTheCurrentOne) {
    store(R"({"sid":"0123dead","data":[{"name":"Science","subcategories":[{"preference":0.5,"name":"Space","id":11}]}]})");
    scenario().sendLog();
    ASSERT_TRUE(answered(kSend, 1));
    pump();
    EXPECT_EQ(file(), "{}");
    rapidjson::Document sent = args(server.requests(kSend).at(0));
    EXPECT_STREQ(sent["sid"].GetString(), sid.c_str());
}

TEST_F(CategoryScreenTest, ADamagedFileIsLoggedAndEmptiedWithoutASend) {
    // In order: an array where an object is expected, JSON cut off in the middle, a data member
    // that is an object and not an array, and text that is no JSON at all.
    for (const std::string& text : std::vector<std::string>{"[1]", "{\"sid\":", R"({"sid":"x","data":{}})", "nonsense"}) {
        SCOPED_TRACE(text);
        store(text);
        scenario().sendLog();
        settle();
        EXPECT_EQ(file(), "{}");
    }
    // Counted after the loop, so the zero covers all four texts.
    EXPECT_EQ(server.count(kSend), 0u);
    EXPECT_TRUE(log().contains("CategoryScreenScenario sendLog: category-log file possibly corrupted"));
}

// An accepted reply may empty the file only if the file still holds what was sent. Here Space goes
// out first, Capitals changes while that reply is held, and the late acceptance must leave the
// newer text for the send on leaving.
TEST_F(CategoryScreenTest, AChangeDuringTheSendStaysForTheNextSend) {
    enter();
    unfold(0);
    tap(onTrack(slider(0, 0), 0.03f));
    // The hold has to be in place before the event is published, or the reply could arrive before
    // the second change.
    ASSERT_TRUE(server.hold(kSend, 30, 1));
    // A reconnection sends while the player is still on the screen.
    publish("send.category.to.server");
    ASSERT_TRUE(waitForRequests(kSend, 1));
    unfold(1);
    tap(onTrack(slider(1, 0), 0.03f));
    const std::string newer = file();
    // Capitals started at 1.0, so finding 0.0 proves that the second tap was stored while the
    // first send was still open.
    EXPECT_NE(newer.find(R"({"preference":0.0,"name":"Capitals","id":21})"), std::string::npos);
    server.release(kSend);
    ASSERT_TRUE(answered(kSend, 1));
    pump();
    EXPECT_EQ(file(), newer);
    leave();
    // One send from the published event and one from leaving.
    EXPECT_EQ(server.count(kSend), 2u);
    EXPECT_EQ(file(), "{}");
}

TEST_F(CategoryScreenTest, TheHourglassShowsAtLeastASecond) {
    ASSERT_TRUE(root->makeTransition("CategoryScreenState"));
    // Steps until the state changes instead of using go(), whose fixed 1.5 seconds would use up
    // the second being measured. The limit of 120 steps keeps a failed transition from looping
    // forever.
    for (int i = 0; i < 120 && current() != "CategoryScreenState"; ++i) step();
    ASSERT_EQ(current(), "CategoryScreenState");
    ASSERT_TRUE(answered(kLoad, 1));
    pump();
    advance(0.9);
    // The reply is already in, yet the rows wait for the hourglass: still none after 0.9 seconds,
    // all four after 1.05.
    EXPECT_TRUE(view().getCategories().empty());
    EXPECT_FLOAT_EQ(view().getHourglassHolder()->getScale(), 1.0f);
    EXPECT_FALSE(screenshot("category-screen-loading").empty());
    advance(0.15);
    EXPECT_EQ(view().getCategories().size(), 4u);
    advance(0.6);
    // The hourglass shrinks away rather than vanishing at once, hence the extra wait and the
    // comparison with a scale near zero.
    EXPECT_LT(view().getHourglass()->getHourglassSprite()->getScale(), 0.01f);
}

// The held reply keeps the first load open across a trip home and back. The second arrival has to
// join that load, not start another.
TEST_F(CategoryScreenTest, TwoArrivalsDuringOneLoadMakeOneCallAndFillTheListOnce) {
    ASSERT_TRUE(server.hold(kLoad, 30, 1));
    ASSERT_TRUE(go("CategoryScreenState"));
    ASSERT_TRUE(waitForRequests(kLoad, 1));
    EXPECT_TRUE(scenario().isLoading());
    ASSERT_TRUE(go("HomeScreenState"));
    ASSERT_TRUE(go("CategoryScreenState"));
    server.release(kLoad);
    ASSERT_TRUE(answered(kLoad, 1));
    pump();
    advance(0.1);
    EXPECT_EQ(view().getCategories().size(), 4u);
    // The layer's children are counted as well as the list, since rows added twice could remain in
    // the layer unnoticed by the list.
    EXPECT_EQ(view().getCategoriesLayer()->getChildrenCount(), 4u);
    EXPECT_FALSE(scenario().isLoading());
    // Waits past the hourglass's second, so a delayed second fill would show up here.
    advance(1.5);
    EXPECT_EQ(view().getCategoriesLayer()->getChildrenCount(), 4u);
    EXPECT_EQ(server.count(kLoad), 1u);
}

TEST_F(CategoryScreenTest, AReplyAfterLeavingIsNotShownAndTheNextVisitLoadsAfresh) {
    ASSERT_TRUE(server.hold(kLoad, 30, 1));
    ASSERT_TRUE(go("CategoryScreenState"));
    ASSERT_TRUE(waitForRequests(kLoad, 1));
    ASSERT_TRUE(go("HomeScreenState"));
    server.release(kLoad);
    ASSERT_TRUE(answered(kLoad, 1));
    // Longer than the hourglass's minimum second, so the list is empty because the reply was
    // dropped and not because the rows are still waiting.
    advance(1.5);
    EXPECT_TRUE(view().getCategories().empty());
    // The total of two shows that the new visit made its own call and did not reuse the dropped
    // reply.
    enter(2);
    EXPECT_FALSE(row(0)->isExpanded());
}

// The origin picks the event's name, and whether a slider moved picks action=edit or action=view.
// With no origin nothing is logged, even after a slider tap.
TEST_F(CategoryScreenTest, LeavingLogsWhereThePlayerCameFromAndWhetherSlidersMoved) {
    struct Case {
        const char* from;
        bool change;
        const char* logged;
    } cases[] = {
        {"tips", true, "zv_clicked_to_category_from_tips action=edit"},
        {"settings", false, "zv_clicked_to_category_from_settings action=view"},
        {"", true, nullptr},
    };
    size_t loads = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        analytics.clear();
        // Set before entering, because leaving clears it again; each round therefore needs its own
        // value.
        scenario().openedFrom = c.from;
        enter(++loads);
        if (c.change) {
            // Row 3 is Sports; row 2, History, is locked and has no slider to tap.
            unfold(3);
            tap(onTrack(slider(3, 0), 0.03f));
        }
        leave();
        std::vector<std::string> category;
        for (const std::string& entry : analytics)
            if (entry.rfind("zv_clicked_to_category", 0) == 0) category.push_back(entry);
        EXPECT_EQ(category, c.logged ? std::vector<std::string>{c.logged} : std::vector<std::string>{});
        EXPECT_TRUE(scenario().openedFrom.empty());
    }
}

// Covers an empty list, a title wider than the list, preferences outside 0 to 1 and an unlocked
// category without subcategories.
TEST_F(CategoryScreenTest, SeededListsFromEmptyToOddFillTheScreenSafely) {
    ASSERT_TRUE(server.seedCategories(sid, "[]"));
    ASSERT_TRUE(go("CategoryScreenState"));
    ASSERT_TRUE(answered(kLoad, 1));
    advance(0.2);
    EXPECT_TRUE(view().getCategories().empty());
    // A tap on the empty list changes nothing.
    tap(centreOf(view().getScrollView()));
    EXPECT_EQ(file(), "");
    // The screen loads on arrival, so it has to be left before the second seeded list can appear.
    leave();

    ASSERT_TRUE(server.seedCategories(
        sid, R"([{"name":"A category whose title is far wider than the list itself","locked":0,"subcategories":[)"
             R"({"id":1,"name":"High","preference":1.3},{"id":2,"name":"Low","preference":-0.2}]},)"
             R"({"name":"Plain","locked":0,"subcategories":[]}])"));
    ASSERT_TRUE(go("CategoryScreenState"));
    ASSERT_TRUE(answered(kLoad, 2));
    advance(0.2);
    ASSERT_EQ(view().getCategories().size(), 2u);
    // Values out of range are clamped to the nearest end: 1.3 becomes 1.0 and -0.2 becomes 0.0.
    EXPECT_FLOAT_EQ(slider(0, 0)->getPreference(), 1.0f);
    EXPECT_FLOAT_EQ(slider(0, 1)->getPreference(), 0.0f);
    // The widest row sets the layer's width; the layer shrinks to show it whole.
    EXPECT_LT(view().getCategoriesLayer()->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(view().getCategoriesLayer()->getContentSize().width, row(0)->getWidth());
    unfold(0);
    EXPECT_FALSE(screenshot("category-screen-wide-title").empty());
    // Only Low is moved, from 0.0 to 0.5, but the whole list is stored. High is therefore written
    // with its clamped 1.0, not the 1.3 that the server sent, and Plain is written by name only,
    // like a locked row.
    tap(onTrack(slider(0, 1), 0.5f));
    EXPECT_EQ(file(), request(R"([{"name":"A category whose title is far wider than the list itself","subcategories":[)"
                              R"({"preference":1.0,"name":"High","id":1},{"preference":0.5,"name":"Low","id":2}]},)"
                              R"({"name":"Plain"}])"));
}

TEST_F(CategoryScreenTest, AListTallerThanTheScreenGrowsSoThatItsLastRowCanBeScrolledTo) {
    std::string seeded = "[";
    // Each row gets its index as the id of its one subcategory; the comma goes before every entry
    // but the first.
    for (int i = 0; i < 30; ++i)
        seeded += std::string(i ? "," : "") + R"({"name":"Category )" + std::to_string(i) +
                R"(","locked":0,"subcategories":[{"id":)" + std::to_string(i) + R"(,"name":"Sub","preference":0.5}]})";
    ASSERT_TRUE(server.seedCategories(sid, seeded + "]"));
    ASSERT_TRUE(go("CategoryScreenState"));
    ASSERT_TRUE(answered(kLoad, 1));
    advance(0.2);
    ASSERT_EQ(view().getCategories().size(), 30u);
    zv::ScrollView* list = view().getScrollView();
    const float top = list->convertToWorldSpace(engine::Vec2(0, list->getViewSize().height)).y;
    // The first row still shows at the top, the last one lies inside the list.
    const CategoryWidget* first = row(0);
    EXPECT_NEAR(first->convertToWorldSpace(engine::Vec2(0, first->getContentSize().height)).y, top, 1.0f);
    // A negative position would put the row below the layer's origin, out of reach of scrolling.
    EXPECT_GE(row(29)->getPositionY(), 0.0f);
    // Scrolled to its end (the content's bottom on the list's), the last row shows.
    list->setContentOffset(engine::Vec2(0, 0));
    const float bottom = list->convertToWorldSpace(engine::Vec2()).y;
    // Together with the next check this places the last row's lower edge between the list's bottom
    // and top; half a unit allows for rounding.
    EXPECT_GE(row(29)->convertToWorldSpace(engine::Vec2()).y, bottom - 0.5f);
    EXPECT_LT(row(29)->convertToWorldSpace(engine::Vec2()).y, top);
    EXPECT_FALSE(screenshot("category-screen-long-list-end").empty());
    // A row near the end folds open and takes a slider change.
    tap(centreOf(row(28)->getFoldButton()));
    advance(0.6);
    EXPECT_TRUE(row(28)->isExpanded());
}

}  // namespace

namespace {

// The list's top is the header's lower edge, so the logo drawn over it
// hides none of the first row.
TEST_F(CategoryScreenTest, TheFirstRowStandsClearOfTheHeaderLogo) {
    enter();
    const engine::Sprite* logo = root->getViews().headerView.getLogo();
    ASSERT_NE(logo, nullptr);
    // A bounding box is given in the parent's coordinates, so the parent converts it to world
    // space and not the logo itself.
    const float logoBottom = logo->getParent()->convertToWorldSpace(logo->getBoundingBox().origin).y;
    CategoryWidget* first = row(0);
    const float rowTop = first->convertToWorldSpace(engine::Vec2(0, first->getContentSize().height)).y;
    const float listTop =
        view().getScrollView()->convertToWorldSpace(engine::Vec2(0, view().getScrollView()->getViewSize().height)).y;
    // World y grows upwards, so the row is clear of the logo when its top is at or below the
    // logo's lower edge.
    EXPECT_LE(rowTop, logoBottom + 0.5f);
    // Checked in both directions: a list starting lower would leave a gap under the header, and
    // one starting higher would run beneath the logo once scrolled.
    EXPECT_NEAR(listTop, logoBottom, 1.0f);
    EXPECT_FALSE(screenshot("category-screen-below-header").empty());
}

}  // namespace
