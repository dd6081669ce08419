/*
 * Builds the home screen's widgets and works out their layout from the visible size, the header's
 * lower edge and the bottom menu's height. Everything happens in one pass of initWidgets: create
 * the widgets, derive scales from their unscaled sizes, derive positions from the scaled sizes,
 * then register node, position and scale together. The feed gets whatever height is left between
 * the avatar and the buttons, so a change to either of those also changes the feed. A widget that
 * can't be created ends the pass before anything is registered.
 */
#include "menus/HomeScreenView.h"

#include "core/Lib.h"
#include "core/config/Config.h"
#include "menus/homefeed/OngoingGamesScrollView.h"
#include "ui/UIHelper.h"
#include "ui/AvatarFrame.h"
#include "ui/CommonButton.h"
#include "ui/score/FlipScore.h"
#include "ui/scroll/TableScrollViewEmptyItem.h"

#include "engine/app/Director.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/PanelButton.h"

#include <string>
#include <vector>

namespace zv {

namespace {

// The order matters, because initWidgets passes the entries to FlipScore::create by index: upper
// and lower halves of left, middle and right, the same six as shadows, then the pin at index 12.
// The list is built on the first call and lives until the program ends, so the reference stays
// valid.
const std::vector<std::string>& flipScoreFrames() {
    static const std::vector<std::string> frames = {
        "flipscore/flipscore-left-upper.png",          "flipscore/flipscore-left-lower.png",
        "flipscore/flipscore-middle-upper.png",        "flipscore/flipscore-middle-lower.png",
        "flipscore/flipscore-right-upper.png",         "flipscore/flipscore-right-lower.png",
        "flipscore/flipscore-left-upper-shadow.png",   "flipscore/flipscore-left-lower-shadow.png",
        "flipscore/flipscore-middle-upper-shadow.png", "flipscore/flipscore-middle-lower-shadow.png",
        "flipscore/flipscore-right-upper-shadow.png",  "flipscore/flipscore-right-lower-shadow.png",
        "flipscore/flipscore-pin.png"};
    return frames;
}

// The scale that brings size b to size a, for example 460 over 200 gives 2.3. A size of zero or
// less gives 1, so an empty widget keeps its natural scale and nothing is divided by zero.
float ratio(float a, float b) { return b > 0 ? a / b : 1.0f; }

// The main and the friend button: 0.46 of the width, 0.26 as high as wide,
// the caption not stretched.
CommonButton* makeButton(float width, const std::string& text) {
    // With width 1000 and a button of 200 by 100, sx is 460 / 200 = 2.3 and sy is 0.26 * 460 / 100
    // = 1.196. The letters get sy / sx = 0.52 across, which inside the button's 2.3 comes to
    // 1.196, the same as their vertical scale.
    CommonButton* button = CommonButton::create();
    if (!button) return nullptr;
    const engine::Size size = button->getContentSize();
    const float sx = ratio(0.46f * width, size.width);
    const float sy = ratio(0.26f * size.width * sx, size.height);
    button->setScaleX(sx);
    button->setScaleY(sy);
    button->setLettersScale(sy / sx, 1);
    button->setText(text);
    return button;
}

engine::Label* makeGoldenLabel(const std::string& text) {
    engine::Label* label = engine::Label::create();
    if (!label) return nullptr;
    Config::getInstance()->fonts.panelFont.configureLabel(label);
    label->setString(text);
    return label;
}

}  // namespace

std::string HomeScreenView::getId() const { return "HomeScreen"; }

// The button has different scales across and down, while a widget is registered with a single
// scale. The holder is registered in its place with scale 1, so the button keeps its own two
// scales inside. The button must already be scaled, since the holder's size is computed from it.
engine::Node* HomeScreenView::holderFor(CommonButton* button) {
    engine::Node* holder = engine::Node::create();
    if (!holder) return nullptr;
    holder->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    holder->setContentSize(engine::Size(button->getContentSize().width * button->getScaleX(),
                                        button->getContentSize().height * button->getScaleY()));
    button->setPosition(engine::Vec2(0, 0));
    holder->addChild(button);
    return holder;
}

void HomeScreenView::initWidgets() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float W = visible.width;
    const float H = visible.height;
    const UIHelper* metrics = UIHelper::getInstance();

    playButton = makeButton(W, "Play Now!");
    playAFriendButton = makeButton(W, "Play a Friend");
    avatarFrame = AvatarFrame::create();
    // The frames go into the sprite frame cache before FlipScore is given their names. If it still
    // can't be built from them, the plain four-digit form is tried.
    Lib::loadIntoSpriteFrameCache(flipScoreFrames());
    const std::vector<std::string>& f = flipScoreFrames();
    totalPointsScore =
        FlipScore::create(4, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11], f[12]);
    if (!totalPointsScore) totalPointsScore = FlipScore::create(4);
    nicknameLabel = makeGoldenLabel(" ");
    totalPointsLabel = makeGoldenLabel("Total Points");
    gamesScrollView = OngoingGamesScrollView::create();
    if (!playButton || !playAFriendButton || !avatarFrame || !totalPointsScore || !nicknameLabel ||
        !totalPointsLabel || !gamesScrollView)
        return;
    OngoingGamesScrollView* feed = gamesScrollView;
    // Ends a refresh as soon as it is reported. The listener captures the feed itself, not this
    // view.
    feed->setRefreshListener([feed](void*) { feed->stopRefreshing(); });

    // Heights are shares of the screen: 0.18 for the avatar, 0.14 for the counter, and 0.1875 of
    // the avatar for the nickname. On a screen 1000 high that makes the avatar 180 and the
    // nickname 33.75.
    avatarScale = ratio(0.18f * H, avatarFrame->getContentSize().height);
    const float counterScale = ratio(0.14f * H, totalPointsScore->getContentSize().height);
    const float avatarW = avatarFrame->getContentSize().width * avatarScale;
    const float avatarH = avatarFrame->getContentSize().height * avatarScale;
    const float q = ratio(0.1875f * avatarH, nicknameLabel->getContentSize().height);
    nicknameLabel->setOpacity(0);
    // Drawn after the avatar frame, whose top edge its lower letters reach.
    nicknameLabel->setLocalZOrder(1);
    const float labelH = nicknameLabel->getContentSize().height * q;
    const float counterW = totalPointsScore->getContentSize().width * counterScale;
    const float buttonH = playButton->getContentSize().height * playButton->getScaleY();
    const float mainW = playButton->getContentSize().width * playButton->getScaleX();
    const float friendW = playAFriendButton->getContentSize().width * playAFriendButton->getScaleX();
    const float menuHeight = metrics->bottomMenuHeight;

    // 3.2 label heights are 0.6 of the avatar's height, so the avatar's top edge lies a tenth of
    // its height below the header: for an avatar of 180, the centre is 108 down and the edge 18.
    const float yTop = metrics->headerBottomY - 3.2f * labelH;
    const float yLabel = yTop + 0.5f * avatarH + 0.25f * labelH + 0.005f * H;
    // The avatar's right edge falls at 0.42 of the width and the counter's left edge at 0.46,
    // whatever their own widths are.
    const float xLeft = 0.42f * W - 0.5f * avatarW;
    const float xRight = 0.46f * W + 0.5f * counterW;
    const float yButtons = 0.5f * buttonH + menuHeight + 0.01f * H;

    float feedW = 0.94f * W;
    // This is 0.02 H less than the space between avatar and buttons. As yFeed is the middle of
    // that space, 0.01 H stays free above and below.
    const float feedH = yTop - 0.5f * avatarH - menuHeight - buttonH - 0.03f * H;
    engine::Size row(1, 1);
    if (auto* sample = TableScrollViewEmptyItem::create()) row = sample->getContentSize();
    // Narrows the feed until its window is at least 3.65 rows high, a row being as wide as the
    // feed. With rows of 600 by 200 and feedH 730, a width of 940 becomes 730 * 600 / 730 = 600,
    // and 3.65 rows of 200 fill the 730.
    if (row.width > 0 && row.height > 0 && feedW > 0 && feedH / feedW < 3.65f * row.height / row.width)
        feedW = feedH * row.width / (3.65f * row.height);
    feed->setSize(engine::Size(feedW, feedH));
    const float yFeed = ((yTop - 0.5f * avatarH) + (yButtons + 0.5f * buttonH)) / 2;
    addTouchGuards(feedW, feedH, yFeed);

    engine::Node* mainHolder = holderFor(playButton);
    engine::Node* friendHolder = holderFor(playAFriendButton);
    if (!mainHolder || !friendHolder) return;

    ScreenViewTool& widgets = getScreenWidgets();
    // The table's order is the registration order that users of the widget list rely on. The inner
    // edges of the two buttons are 0.49 and 0.51 of the width, leaving a gap of 0.02.
    const struct {
        engine::Node* node;
        engine::Vec2 position;
        float scale;
    } placed[] = {
        {nicknameLabel, engine::Vec2(xLeft, yLabel), q},
        {avatarFrame, engine::Vec2(xLeft, yTop), avatarScale},
        {totalPointsLabel, engine::Vec2(xRight, yLabel), q},
        {totalPointsScore, engine::Vec2(xRight, yTop), counterScale},
        {feed, engine::Vec2(0.5f * W, yFeed), feed->getScale()},
        {mainHolder, engine::Vec2(0.49f * W - 0.5f * mainW, yButtons), 1},
        {friendHolder, engine::Vec2(0.51f * W + 0.5f * friendW, yButtons), 1},
    };
    for (const auto& widget : placed) {
        widget.node->setPosition(widget.position);
        widget.node->setScale(widget.scale);
        widgets.addNode(widget.node);
        widgets.addPosition(widget.position);
        widgets.addScale(widget.scale);
    }
}

// Invisible buttons above and below the feed's window swallow the touches
// that would reach rows scrolled out of sight.
void HomeScreenView::addTouchGuards(float width, float feedH, float yFeed) {
    const UIHelper* metrics = UIHelper::getInstance();
    const float H = engine::Director::getInstance()->getVisibleSize().height;
    const float headerHeight = H - metrics->headerBottomY;
    // Each guard is as high as the space from the feed's edge to its limit: a little way into the
    // header above, the bottom menu below. They are children of the feed, so their positions are
    // relative to it and follow it.
    const float upper = H - yFeed - 0.5f * feedH - 0.8742857f * headerHeight;
    const float lower = yFeed - 0.5f * feedH - metrics->bottomMenuHeight;
    const struct {
        float height;
        float anchorY;
        // The guards begin at 0.48 of the feed's height from its centre, not 0.5, so they overlap
        // the window slightly. For a feed 500 high that is 240 instead of 250.
        float y;
    } guards[] = {{upper, 0, 0.48f * feedH}, {lower, 1, -0.48f * feedH}};
    for (const auto& guard : guards) {
        // No space on that side means no guard, and the other one is still made.
        if (guard.height <= 0) continue;
        const engine::Size size(width, guard.height);
        auto* background = engine::Scale9Sprite::create("empty.png", engine::Rect(0, 0, size.width, size.height),
                                                        engine::Rect());
        if (!background) continue;
        auto* button = engine::ui::PanelButton::create(background);
        if (!button) continue;
        button->setPreferredSize(size);
        button->setContentSize(size);
        button->setAnchorPoint(engine::Vec2(0.5f, guard.anchorY));
        button->setPosition(engine::Vec2(0, guard.y));
        gamesScrollView->addChild(button);
    }
}

}  // namespace zv
