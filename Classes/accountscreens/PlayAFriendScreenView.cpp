/*
 * Lays out the friends list and the invite button between the bottom menu and the header. Sizes
 * start from the visible area and the shared metrics: the button is placed first, the list takes
 * the height left over, and touch guards are then attached to the list. Both widgets are finally
 * registered with their scales and positions.
 */
#include "accountscreens/PlayAFriendScreenView.h"

#include "accountscreens/friends/FriendsScrollView.h"
#include "core/config/Config.h"
#include "ui/UIHelper.h"
#include "ui/CommonButton.h"
#include "ui/scroll/TableScrollViewEmptyItem.h"

#include "engine/app/Director.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/ui/PanelButton.h"

namespace zv {

std::string PlayAFriendScreenView::getId() const { return "PlayAFriendScreen"; }

void PlayAFriendScreenView::initWidgets() {
    // Cleared first, so that a failed creation leaves both getters null.
    inviteFriendsButton = nullptr;
    friendsList = nullptr;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float W = visible.width;
    const float H = visible.height;
    const UIHelper* metrics = UIHelper::getInstance();
    const float configured = Config::getInstance()->backgroundScale.x;
    const float s = configured > 0 ? configured : 1.0f;

    CommonButton* button = CommonButton::create();
    FriendsScrollView* list = FriendsScrollView::create();
    if (!button || !list) return;
    inviteFriendsButton = button;
    friendsList = list;
    button->setScale(s);
    button->setText("Invite Friends");
    const float bw = button->getContentSize().width;
    const float bh = button->getContentSize().height;
    const float B = metrics->bottomMenuHeight + 0.2f * s * bh;
    // The button is placed by its lower left corner: with W 640 and a scaled width of 400, x is
    // 120, which centres it.
    const engine::Vec2 buttonCorner(W / 2 - s * bw / 2, B);

    const float Lh = (metrics->headerBottomY - metrics->bottomMenuHeight) - s * bh - 0.03f * H;
    list->setSize(engine::Size(0.94f * W, Lh));
    // The list's lower edge lies 0.1 of the button's scaled height above the button. With menu
    // 100, header 900, H 1000 and a scaled button height of 50, B is 110, Lh is 720 and the list
    // spans 165 to 885.
    const engine::Vec2 listCentre(W / 2, Lh / 2 + B + 1.1f * s * bh);
    // Must follow setSize, because the guards are placed from the list's content size.
    addTouchGuards(Lh);

    ScreenViewTool& widgets = getScreenWidgets();
    list->setPosition(listCentre);
    button->setPosition(buttonCorner);
    widgets.addNode(list);
    widgets.addNode(button);
    // Nodes, scales and positions are parallel lists, so each must be added in the same order.
    widgets.addScale(list->getScale());
    widgets.addScale(button->getScale());
    widgets.addPosition(listCentre);
    widgets.addPosition(buttonCorner);
}

void PlayAFriendScreenView::addTouchGuards(float listHeight) {
    engine::Size row(1, 1);
    if (auto* sample = TableScrollViewEmptyItem::create()) row = sample->getContentSize();
    const engine::Size size(row.width, 3 * row.height);
    const engine::Size list = friendsList->getContentSize();
    const struct {
        float anchorY;
        // The upper guard grows upwards from its lower edge and the lower one downwards from its
        // upper edge. Each reaches slightly into the window: at height 720 they start 345.6 from
        // the centre, while the edge is at 360.
        float y;
    } guards[] = {{0, 0.48f * listHeight}, {1, -0.48f * listHeight}};
    for (const auto& guard : guards) {
        auto* background = engine::Scale9Sprite::create("empty.png", engine::Rect(0, 0, size.width, size.height),
                                                        engine::Rect());
        if (!background) continue;
        auto* button = engine::ui::PanelButton::create(background);
        if (!button) continue;
        button->setPreferredSize(size);
        button->setContentSize(size);
        button->setAnchorPoint(engine::Vec2(0.5f, guard.anchorY));
        // Placed from the list's centre.
        button->setPosition(engine::Vec2(list.width / 2, list.height / 2 + guard.y));
        friendsList->addChild(button);
    }
}

}  // namespace zv
