/*
 * Builds the test mode overlay: a full-screen layer with the player's id, a save button, a radio
 * button per server, four check boxes and a crash button. The server list comes from an
 * environment variable or a built-in pair, and the stored address decides which row starts
 * selected. After that the radio listener keeps `selectedServer` current, while the boxes hold
 * their own state until someone reads it through the public pointers. Sizes derive from the
 * visible size and the background scale.
 */
#include "menus/TestModeScreenView.h"

#include "game/models/ModelsCtrl.h"
#include "core/config/Config.h"
#include "core/config/ServerAddress.h"
#include "core/log/ZVLog.h"

#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/RadioButton.h"
#include "engine/ui/RadioButtonGroup.h"

#include <algorithm>
#include <cstdlib>

namespace zv {

namespace {

constexpr const char* kBoxPicture = "hs-button.png";
constexpr const char* kBoxPressedPicture = "hs-button-pressed.png";
constexpr int kOverlayZOrder = 120;
constexpr float kSaveButtonShare = 0.2f;
// The title's font size as a share of the button's side: three lines fill about three quarters of it.
constexpr float kSaveTitleShare = 0.2f;
// The most of its control's width a label may take: a long host name is shrunk to it.
constexpr float kLabelWidthShare = 0.9f;

// Returns null when the label can't be made; the callers then leave the control without a caption.
engine::Label* pageLabel(const std::string& text, const engine::Vec2& at) {
    engine::Label* label = engine::Label::create();
    if (!label) return nullptr;
    Config::getInstance()->fonts.answerFont.configureLabel(label);
    label->setString(text);
    label->setPosition(at);
    return label;
}

// The page font is sized by the answer button, the controls by the
// background: on the large frames a long host name would stand out of its button.
void fitInto(engine::Label* label, const engine::Node* control) {
    if (!label || !control) return;
    // Label and control share the overlay as parent, so both widths are in the same units. A
    // control 200 wide leaves 180; a label 240 wide at scale 1 goes to 0.75, and one that fits
    // keeps its scale.
    const float room = kLabelWidthShare * control->getBoundingBox().size.width;
    const float width = label->getContentSize().width * label->getScaleX();
    if (width > room && width > 0) label->setScale(label->getScaleX() * room / width);
}

}  // namespace

std::string TestModeScreenView::getId() const { return "TestModeScreenView"; }

std::vector<std::string>& TestModeScreenView::serversSetting() {
    // The lambda runs once, on the first call, so the environment is read once per run. The list
    // is handed out by reference: a change made by a caller shows the next time the overlay is
    // built.
    static std::vector<std::string> list = [] {
        const char* fromHost = std::getenv("ZV_TEST_SERVERS");
        std::vector<std::string> named = fromHost ? serversFrom(fromHost) : std::vector<std::string>();
        if (fromHost && named.empty()) ZV_LOG("--- test mode: ZV_TEST_SERVERS names fewer than two servers; ignored");
        if (!named.empty()) return named;
        return std::vector<std::string>{ServerAddress::defaultAddress(), "test.zevolant.example"};
    }();
    return list;
}

std::vector<std::string> TestModeScreenView::serversFrom(const std::string& list) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= list.size()) {
        // With no comma left, find gives npos, which min turns into the end of the list. For "a,
        // b" the items are "a" and " b", and start ends at 5, past the size of 4.
        const size_t end = std::min(list.find(',', start), list.size());
        const std::string item = list.substr(start, end - start);
        const size_t first = item.find_first_not_of(" \t");
        // Empty and blank items are dropped, so "a,,b" gives two names.
        if (first != std::string::npos) names.push_back(item.substr(first, item.find_last_not_of(" \t") - first + 1));
        start = end + 1;
    }
    if (names.size() < 2) names.clear();
    return names;
}

void TestModeScreenView::initWidgets() {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size V = director->getVisibleSize();
    const engine::Vec2 scales = Config::getInstance()->backgroundScale;
    // Widgets take the horizontal scale on both axes, which keeps their shape; a zero or negative
    // scale counts as 1.
    const float S = scales.x > 0 ? scales.x : 1;

    overlay = engine::Layer::create();
    overlay->setContentSize(V);
    overlay->setAnchorPoint(engine::Vec2(0, 0));
    overlay->setPosition(engine::Vec2(0, 0));
    overlay->setLocalZOrder(kOverlayZOrder);

    if (engine::Sprite* background = engine::Sprite::create("bg-common.jpg")) {
        background->setAnchorPoint(engine::Vec2(0, 0));
        background->setScaleX(scales.x > 0 ? scales.x : 1);
        background->setScaleY(scales.y > 0 ? scales.y : 1);
        overlay->addChild(background);
    }

    engine::Label* idLabel = engine::Label::create();
    Config::getInstance()->fonts.startScreenFont.configureLabel(idLabel);
    idLabel->setString("id = " + ModelsCtrl::getInstance()->playerProfile.getId());
    const float Lh = idLabel->getContentSize().height;
    // A long id is shrunk to stay clear of the Save button in the corner.
    const float idRoom = (1 - 2 * kSaveButtonShare) * V.width;
    const float idWidth = idLabel->getContentSize().width;
    idLabel->setScale(idWidth * S > idRoom ? idRoom / idWidth : S);
    idLabel->setPosition(engine::Vec2(V.width / 2, V.height - Lh * S));
    overlay->addChild(idLabel);

    // A square of the overlay's own button picture, a fifth of the screen wide, its three lines filling most
    // of it: the shop tile's picture gave a large square with a caption too small to read.
    saveButton = engine::ui::Button::create(kBoxPicture, kBoxPressedPicture);
    if (saveButton) {
        // Divided by S because setScale(S) multiplies it again: at V.width 1000 and S 2 the side
        // is 100, shown as 200, with a title of size 20.
        const float side = kSaveButtonShare * V.width / S;
        saveButton->setScale9Enabled(true);
        saveButton->setContentSize(engine::Size(side, side));
        saveButton->setScale(S);
        saveButton->setTitleText("Save\n+\nQuit");
        saveButton->setTitleColor(engine::Color3B(0, 0, 0));
        saveButton->setTitleFontSize(kSaveTitleShare * side);
        saveButton->setTitleAlignment(engine::TextHAlignment::CENTER);
        const engine::Size size = saveButton->getContentSize();
        // The position is the button's centre, so half its shown size puts it flush into the top
        // left corner.
        saveButton->setPosition(engine::Vec2(size.width * S / 2, V.height - size.height * S / 2));
        overlay->addChild(saveButton);
    }
    // The save button's shown height is the row step for the boxes and the crash button.
    const float Bh = saveButton ? saveButton->getContentSize().height * S : 0;

    servers = serversSetting();
    const std::string stored =
        engine::UserDefault::getInstance()->getStringForKey(ServerAddress::kKey, ServerAddress::defaultAddress());
    // A stored address missing from the list leaves row 0 selected. If an address is listed twice,
    // the last one wins.
    initialServer = 0;
    for (size_t i = 0; i < servers.size(); ++i)
        if (servers[i] == stored) initialServer = static_cast<int32_t>(i);
    selectedServer = initialServer;

    serverGroup = engine::ui::RadioButtonGroup::create();
    overlay->addChild(serverGroup);
    for (size_t i = 0; i < servers.size(); ++i) {
        engine::ui::RadioButton* button = engine::ui::RadioButton::create(kBoxPicture, kBoxPressedPicture);
        if (!button) continue;
        button->setScale(S);
        // Rows run downwards, starting four id lines below the top. With V.height 1600, Lh 20, S 2
        // and buttons 50 high, the first two centres are at 1440 and 1340.
        const engine::Vec2 at(V.width / 2, V.height - 4 * Lh * S - static_cast<float>(i) * button->getContentSize().height * S);
        button->setPosition(at);
        overlay->addChild(button);
        // The group reports a button by its index, which is then used as an index into `servers`,
        // so the buttons must be added in list order.
        serverGroup->addRadioButton(button);
        if (engine::Label* label = pageLabel(servers[i], at)) {
            fitInto(label, button);
            overlay->addChild(label);
        }
    }
    // No event is needed, as `selectedServer` already holds this index.
    serverGroup->setSelectedButtonWithoutEvent(initialServer);
    serverGroup->addEventListener([this](engine::ui::RadioButton*, int index, engine::ui::RadioButtonGroup::EventType) {
        selectedServer = index;
    });

    // Captures locals by reference, so it can be used only while initWidgets runs. `rows` is the
    // height of the centre in steps of Bh: with Bh 200, 0.5 lies at 100 and 3.5 at 700.
    auto box = [&](const char* text, float rows) {
        engine::ui::CheckBox* check = engine::ui::CheckBox::create(kBoxPicture, kBoxPressedPicture);
        const engine::Vec2 at(V.width / 2, rows * Bh);
        if (check) {
            check->setScale(S);
            check->setPosition(at);
            overlay->addChild(check);
        }
        if (engine::Label* label = pageLabel(text, at)) {
            fitInto(label, check);
            // The label shares the box's centre, so the higher z-order keeps it drawn on top.
            overlay->addChild(label, 1);
        }
        return check;
    };
    resetSessionBox = box("Reset session", 0.5f);
    firstStartBox = box("First start", 1.5f);
    tutorialBox = box("Tutorial", 2.5f);
    clearCacheBox = box("Clear cache", 3.5f);
    crashButton = engine::ui::Button::create(kBoxPicture, kBoxPressedPicture);
    if (crashButton) {
        crashButton->setScale(S);
        crashButton->setPosition(engine::Vec2(V.width / 2, 4.5f * Bh));
        overlay->addChild(crashButton);
        if (engine::Label* label = pageLabel("Crash", crashButton->getPosition())) {
            fitInto(label, crashButton);
            overlay->addChild(label, 1);
        }
    }

    // Nothing under the overlay receives touches while it is shown.
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch; a listener that declines it has nothing to swallow.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, overlay);

    addWidget(overlay);
}

}  // namespace zv
