#include "account/tips/Tip.h"
#include "core/Lib.h"
#include "core/config/Config.h"
#include "game/games/GameModel.h"
#include "menus/HomeScreenCtrl.h"
#include "menus/HomeScreenView.h"
#include "menus/homefeed/OngoingGamesScrollView.h"
#include "support/EngineFixture.h"
#include "ui/CommonButton.h"
#include "ui/scroll/TableScrollView.h"
#include "ui/scroll/TableScrollViewItem.h"
#include "ui/scroll/TableView.h"

#include "engine/app/Director.h"
#include "engine/app/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/text/Label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

struct Device {
    const char* name;
    float width;
    float height;
};

engine::Rect worldBox(const engine::Node* node) {
    const engine::Size s = node->getContentSize();
    const engine::Vec2 a = node->convertToWorldSpace(engine::Vec2(0, 0));
    const engine::Vec2 b = node->convertToWorldSpace(engine::Vec2(s.width, s.height));
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

bool inside(const engine::Rect& inner, const engine::Rect& outer) {
    const float slack = 0.5f;
    return inner.getMinX() >= outer.getMinX() - slack && inner.getMaxX() <= outer.getMaxX() + slack &&
           inner.getMinY() >= outer.getMinY() - slack && inner.getMaxY() <= outer.getMaxY() + slack;
}

std::string describe(const engine::Rect& r) {
    return "x " + std::to_string(r.getMinX()) + ".." + std::to_string(r.getMaxX()) + " y " +
           std::to_string(r.getMinY()) + ".." + std::to_string(r.getMaxY());
}

// The shown texts under a node: labels with something to show, in a visible subtree.
void shownLabels(const engine::Node* node, std::vector<const engine::Label*>& out) {
    if (!node->isVisible()) return;
    if (auto* label = dynamic_cast<const engine::Label*>(node)) {
        const std::string text = label->getString();
        if (text.find_first_not_of(' ') != std::string::npos) out.push_back(label);
    }
    for (const engine::Node* child : node->getChildren()) shownLabels(child, out);
}

void buttons(const engine::Node* node, std::vector<const zv::CommonButton*>& out) {
    if (!node->isVisible()) return;
    if (auto* button = dynamic_cast<const zv::CommonButton*>(node)) out.push_back(button);
    for (const engine::Node* child : node->getChildren()) buttons(child, out);
}

zv::GameModel game(const std::string& id, const std::string& stage, const std::string& text) {
    zv::ApiObject record;
    record["id"] = id;
    record["stage"] = stage;
    record["declined"].setBool(false);
    record["roundNum"] = 1;
    record["friend"]["id"] = "f" + id;
    record["friend"]["userName"] = "Dario";
    record["friend"]["image"] = "";
    record["friend"]["level"] = 12;
    record["friend"]["text"] = text;
    zv::GameModel model;
    model.setGameData(record);
    return model;
}

zv::Tip tip(const std::string& id, const std::string& type, const std::string& text) {
    zv::ApiObject record;
    record["id"] = id;
    record["type"] = type;
    record["text"] = text;
    zv::Tip value;
    value.setData(record);
    return value;
}

// The home view of one device on the harness, its widgets on the scene.
class HomeFeedFitTest : public testing_support::EngineFixture, public testing::WithParamInterface<Device> {
protected:
    HomeFeedFitTest() : EngineFixture(engine::Size(GetParam().width, GetParam().height)) {
        const std::string d = std::string("res/") + GetParam().name;
        engine::FileUtils::getInstance()->setSearchPaths(
            {d, "res", "res/audio", d + "/common-images", d + "/question-screen", d + "/matching-screen"});
        zv::Config::getInstance()->setDeviceType(GetParam().name);
        zv::Lib::seed(7);
        // Scroll views clip with the engine's view, as in the app.
        director().setOpenGLView(engine::GLView::createWithRect(
            "home", engine::Rect(0, 0, GetParam().width, GetParam().height)));
        view.initWidgets();
        for (engine::Node* node : view.getScreenWidgets().getNodes()) scene()->addChild(node);
        ctrl.init(&view);
        feed = view.getGamesScrollView();
    }
    void SetUp() override { ASSERT_NE(feed, nullptr); }

    zv::HomeScreenView view;
    zv::HomeScreenCtrl ctrl;
    zv::OngoingGamesScrollView* feed = nullptr;
};

// Every row kind, paged through the list's window: each shown text and
// button of a row lies inside the window across and inside its row, and a
// button's caption stays on one line inside the button.
TEST_P(HomeFeedFitTest, EveryRowsTextsAndButtonsLieInsideTheListsWindow) {
    const std::string name = GetParam().name;
    const std::string text = "Answer fast: points fall with the time you take.";
    std::vector<zv::GameModel> games;
    const char* const stages[] = {"challenged",   "results",     "wait",
                                  "wait_a_while", "nudged",      "waittimeout",
                                  "playtimeout",  "friendAwaitingResponse", "friendAccept",
                                  "friendDidNoAcceptInvitation", "friendAcceptedInvitation"};
    for (const char* stage : stages) games.push_back(game(std::string("g-") + stage, stage, "Dario: " + text));
    std::vector<zv::Tip> tips;
    for (const char* type : {"info", "update.app", "category.unlocked", "category.cater"})
        tips.push_back(tip(std::string("t-") + type, type, text));
    feed->setDisplayEmailVerificationRequired(true);
    feed->setDisplayTryLevelUp(true);
    feed->setTryLevelUpLevel("12");
    ctrl.setGamesAndTips(games, tips);
    const int count = static_cast<int>(feed->getItems().size());

    zv::TableView* table = feed->getTableScrollView()->getTableView();
    const engine::Rect window = table->getViewRect();
    std::set<int> checked;
    // Quarter-window steps, so that every row is once wholly in the window.
    int steps = 0;
    for (float y = table->minContainerOffset().y; steps < 80; y += 0.25f * table->getViewSize().height) {
        table->setContentOffset(engine::Vec2(0, std::min(y, table->maxContainerOffset().y)));
        step();
        if (steps++ % 4 == 0) screenshot("home-feed-fit-" + name + "-" + std::to_string(steps / 4 + 1));
        for (int p = 1; p < count; ++p) {
            const zv::TableScrollViewItem* row = feed->getItems()[p].item;
            if (!row || !row->isRunning()) continue;  // not in a cell of the list now
            const engine::Rect rowBox = worldBox(row);
            if (rowBox.getMinY() < window.getMinY() || rowBox.getMaxY() > window.getMaxY()) continue;  // partly shown
            checked.insert(p);
            SCOPED_TRACE("position " + std::to_string(p) + " " + typeid(*row).name());
            EXPECT_TRUE(inside(rowBox, window)) << describe(rowBox) << " window " << describe(window);
            std::vector<const engine::Label*> labels;
            shownLabels(row, labels);
            for (const engine::Label* label : labels) {
                const engine::Rect box = worldBox(label);
                EXPECT_TRUE(inside(box, rowBox)) << '"' << label->getString() << "\" " << describe(box);
            }
            std::vector<const zv::CommonButton*> rowButtons;
            buttons(row, rowButtons);
            for (const zv::CommonButton* button : rowButtons) {
                const engine::Rect box = worldBox(button);
                EXPECT_TRUE(inside(box, rowBox)) << "button " << describe(box);
                std::vector<const engine::Label*> caption;
                shownLabels(button, caption);
                ASSERT_FALSE(caption.empty());
                for (const engine::Label* word : caption) {
                    const engine::Rect wordBox = worldBox(word);
                    EXPECT_TRUE(inside(wordBox, box)) << "caption \"" << word->getString() << "\" "
                                                      << describe(wordBox) << " button " << describe(box);
                    EXPECT_NEAR(wordBox.getMidY(), worldBox(caption.front()).getMidY(), 1.0f)
                        << "caption on two lines: " << word->getString();
                }
            }
        }
        if (y >= table->maxContainerOffset().y) break;
    }
    EXPECT_EQ(static_cast<int>(checked.size()), count - 1) << "a row never wholly shown";
}

// The list's border is drawn over the rows: its rim must stay outside the
// window, or it hides the rows' ends. Each point just inside the window
// shows the same with the border as without it.
TEST_P(HomeFeedFitTest, TheListsBorderLeavesTheWindowClear) {
    ctrl.setGamesAndTips({game("g1", "results", "Dario: results")}, {});
    zv::TableScrollView* list = feed->getTableScrollView();
    engine::Node* border = nullptr;
    for (engine::Node* child : list->getChildren())
        if (dynamic_cast<engine::Sprite*>(child)) border = child;
    ASSERT_NE(border, nullptr);
    const engine::Rect window = list->getTableView()->getViewRect();
    const float H = GetParam().height;
    const std::vector<engine::Vec2> points = {
        {window.getMinX() + 2, window.getMidY()}, {window.getMaxX() - 2, window.getMidY()},
        {window.getMidX(), window.getMinY() + 2}, {window.getMidX(), window.getMaxY() - 2}};
    step();
    auto shown = [&] {
        render();
        std::vector<engine::Color4B> colours;
        for (const engine::Vec2& p : points)
            colours.push_back(pixel(static_cast<int>(p.x), static_cast<int>(H - p.y)));
        return colours;
    };
    const std::vector<engine::Color4B> framed = shown();
    border->setVisible(false);
    const std::vector<engine::Color4B> bare = shown();
    for (size_t i = 0; i < points.size(); ++i) EXPECT_EQ(framed[i], bare[i]) << "point " << i;
}

INSTANTIATE_TEST_SUITE_P(Devices, HomeFeedFitTest,
                         testing::Values(Device{"iphone6plus", 1080, 1920}, Device{"iphone5", 640, 1136}),
                         [](const testing::TestParamInfo<Device>& info) { return std::string(info.param.name); });

}  // namespace
