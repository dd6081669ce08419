/*
 * Lays out the shop and keeps its changing parts up to date: prices, badges and the sliding
 * notice. initWidgets creates and places everything with the packs switched off, and starts a
 * timer that animates dots in the price labels. setProducts stops that timer and fills or hides
 * each pack, working through productButtons, which is filled only once all the widgets exist. The
 * notice moves between two positions computed at set-up, and closing it slides it away before the
 * outside listener is told.
 */
#include "menus/PowerUpShopScreenView.h"

#include "core/Lib.h"
#include "core/config/Config.h"
#include "ui/UIHelper.h"
#include "ui/AvatarFrame.h"
#include "ui/buttons/Badge.h"
#include "ui/buttons/BookmarkButton.h"
#include "ui/buttons/Notice.h"

#include "engine/actions/Ease.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/instant/Hide.h"
#include "engine/actions/interval/MoveTo.h"
#include "engine/app/Director.h"
#include "engine/text/Label.h"

namespace zv {

namespace {

constexpr const char* kDotsKey = "points.update";

// The background's vertical scale, used as the common factor for labels, tiles, packs and badges;
// zero or less counts as 1.
float shopScale() {
    const float s = Config::getInstance()->backgroundScale.y;
    return s > 0 ? s : 1.0f;
}

engine::Label* makeLabel(const std::string& text) {
    engine::Label* label = engine::Label::create();
    if (!label) return nullptr;
    Config::getInstance()->fonts.largeTextFont.configureLabel(label);
    label->setString(text);
    label->setScale(0.35f * shopScale());
    return label;
}

BookmarkButton* makeTile(const std::string& icon) {
    BookmarkButton* tile = BookmarkButton::create("ps-powerup-bg.png", "ps-powerup-bg.png", "ps-powerup-bg.png");
    if (!tile) return nullptr;
    // Placed by its centre, as the packs are.
    tile->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    tile->setShadowShift(engine::Vec2(0, 0.00025f * tile->getContentSize().height));
    tile->setImage(icon);
    tile->setImageScale(1.2f);
    tile->setScale(shopScale());
    return tile;
}

AvatarFrame* makePack(const std::string& picture) {
    AvatarFrame* frame = AvatarFrame::create("user-border-without-level-panel.png");
    if (!frame) return nullptr;
    frame->setAvatar(picture);
    frame->setScale(1.2f * shopScale());
    return frame;
}

}  // namespace

std::string PowerUpShopScreenView::getId() const { return "PowerUpShopScreen"; }

void PowerUpShopScreenView::initWidgets() {
    // Clears what an earlier call left, so that an early return below can't leave packs pointing
    // at old widgets.
    productButtons.clear();
    dotCount = 0;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float W = visible.width;
    const float H = visible.height;
    const float s = shopScale();

    titleLabel = makeLabel("Your Power-Ups");
    remove2Tile = makeTile("powerup-remove-2-active.png");
    copyCatTile = makeTile("powerup-copy-cat-active.png");
    doubleDownTile = makeTile("powerup-double-down-active.png");
    offerLabel = makeLabel("Get Power-Ups");
    packFrame3 = makePack("ps-bundle-3.png");
    packFrame12 = makePack("ps-bundle-12.png");
    packFrame30 = makePack("ps-bunlde-30.png");
    priceLabel3 = makeLabel(".");
    priceLabel12 = makeLabel(".");
    priceLabel30 = makeLabel(".");
    notice = Notice::create();
    // Leaving here keeps productButtons empty, so setProducts has no packs to touch.
    if (!titleLabel || !remove2Tile || !copyCatTile || !doubleDownTile || !offerLabel || !packFrame3 || !packFrame12 ||
        !packFrame30 || !priceLabel3 || !priceLabel12 || !priceLabel30 || !notice)
        return;

    titleLabel->setPosition(engine::Vec2(0.5f * W, 0.81f * H));
    remove2Tile->setPosition(engine::Vec2(0.2f * W, 0.7f * H));
    copyCatTile->setPosition(engine::Vec2(0.5f * W, 0.7f * H));
    doubleDownTile->setPosition(engine::Vec2(0.8f * W, 0.7f * H));
    offerLabel->setPosition(engine::Vec2(0.5f * W, 0.6f * H));
    packFrame3->setPosition(engine::Vec2(0.2f * W, 0.47f * H));
    packFrame12->setPosition(engine::Vec2(0.5f * W, 0.47f * H));
    packFrame30->setPosition(engine::Vec2(0.8f * W, 0.47f * H));
    const AvatarFrame* frames[] = {packFrame3, packFrame12, packFrame30};
    engine::Label* prices[] = {priceLabel3, priceLabel12, priceLabel30};
    for (int i = 0; i < 3; ++i) {
        // Half the frame's drawn height, which puts the price on the pack's lower edge: a frame
        // 200 high at scale 1.5 gives 150.
        const float drop = 0.5f * frames[i]->getContentSize().height * frames[i]->getScale();
        prices[i]->setPosition(frames[i]->getPosition() - engine::Vec2(0, drop));
    }

    // Badges are placed from their node's position and scale, so the tiles and packs must be in
    // place by now.
    remove2Badge = createBadgeFor(remove2Tile, 0.5f, 0.5f);
    copyCatBadge = createBadgeFor(copyCatTile, 0.5f, 0.5f);
    doubleDownBadge = createBadgeFor(doubleDownTile, 0.5f, 0.5f);
    packBadge3 = createBadgeFor(packFrame3, 0.45f, 0.4f);
    packBadge12 = createBadgeFor(packFrame12, 0.45f, 0.4f);
    packBadge30 = createBadgeFor(packFrame30, 0.45f, 0.4f);
    Badge* badges[] = {remove2Badge, copyCatBadge, doubleDownBadge, packBadge3, packBadge12, packBadge30};
    const char* placeholders[] = {"3", "5", "7", "3", "12", "30"};
    for (int i = 0; i < 6; ++i) {
        if (!badges[i]) return;
        badges[i]->setText(placeholders[i]);
        badges[i]->setTextScale(0.9f);
    }

    notice->setImage("ps-notice.png");
    const engine::Size noticeSize = notice->getContentSize();
    // Stretches the notice to the full screen width: 750 over an image of 500 gives 1.5.
    const float noticeScale = noticeSize.width > 0 ? W / noticeSize.width : 1.0f;
    notice->setScale(noticeScale);
    notice->setText(" ");
    notice->setLettersScale(0.85f * s);
    notice->setShadowShift(engine::Vec2(0, 0.04f * noticeSize.height * noticeScale));
    // Hidden, its top edge touches the top of the screen. The way down to the shown position is
    // therefore exactly the header's height, whatever the size of the notice.
    noticeHiddenPosition = engine::Vec2(0.5f * W, H - 0.5f * noticeSize.height * noticeScale);
    // Shown, the notice hangs from the header's lower edge, clear of the logo.
    noticeShownPosition =
        engine::Vec2(0.5f * W, UIHelper::getInstance()->headerBottomY - 0.5f * noticeSize.height * noticeScale);
    // It rests invisibly at its shown position, because the registration below records the current
    // position of each node.
    notice->setPosition(noticeShownPosition);
    notice->setVisible(false);
    notice->setCloseListener([this](void*) {
        hideNotice();
        if (noticeCloseListener) noticeCloseListener(nullptr);
    });

    productButtons = {{packFrame3, packBadge3, priceLabel3},
                      {packFrame12, packBadge12, priceLabel12},
                      {packFrame30, packBadge30, priceLabel30}};
    // A pack can't be tapped until setProducts gives it a product.
    for (const ProductButton& pack : productButtons) pack.frame->setEnabled(false);

    ScreenViewTool& widgets = getScreenWidgets();
    engine::Node* order[] = {titleLabel, remove2Tile, copyCatTile, doubleDownTile, offerLabel, packFrame3, packFrame12,
                             packFrame30, priceLabel3, priceLabel12, priceLabel30, remove2Badge, copyCatBadge,
                             doubleDownBadge, packBadge3, packBadge12, packBadge30, notice};
    for (engine::Node* node : order) {
        widgets.addNode(node);
        widgets.addPosition(node->getPosition());
        widgets.addScale(node->getScale());
    }
    // The timer belongs to the title label and steps the dots every half second until setProducts
    // stops it.
    titleLabel->schedule([this](float) { lodingPrice(); }, 0.5f, engine::Scheduler::kRepeatForever, 0.0f, kDotsKey);
}

// The badge is not made a child of the node: it is placed in the same coordinates and registered
// on its own. For a node of 100 by 100 at (150, 900) with scale 1.5, fractions of 0.5 shift it by
// 75 each way to (225, 975), the upper right corner. Returns null if the badge can't be created or
// node is null.
Badge* PowerUpShopScreenView::createBadgeFor(engine::Node* node, float fx, float fy) {
    Badge* badge = Badge::create();
    if (!badge || !node) return nullptr;
    badge->setImage("ps-powerup-badge.png");
    badge->setText("");
    const engine::Size size = badge->getContentSize();
    badge->setShadowShift(engine::Vec2(0.02f * size.width * badge->getScale(), -0.1f * size.height * badge->getScale()));
    badge->setScale(0.9f * shopScale());
    const engine::Size target = node->getContentSize();
    badge->setPosition(node->getPosition() + engine::Vec2(target.width * node->getScale() * fx,
                                                          target.height * node->getScale() * fy));
    return badge;
}

void PowerUpShopScreenView::lodingPrice() {
    // The dots are chosen by the old count: 0 gives one, 1 gives two, 2 gives three, and 3 gives
    // one again while the count returns to 1. The cycle is thus one, two, three, one.
    const int c = dotCount;
    dotCount = c < 3 ? c + 1 : 1;
    const char* dots = c == 2 ? "..." : c == 1 ? ".." : ".";
    for (const ProductButton& pack : productButtons)
        if (pack.price) pack.price->setString(dots);
}

void PowerUpShopScreenView::showNotice(const std::string& text) {
    if (!notice) return;
    notice->setText(text);
    // Each showing starts from the hidden position, and the notice is made visible before it moves
    // so that the slide can be seen.
    notice->setPosition(noticeHiddenPosition);
    notice->setVisible(true);
    notice->runAction(engine::Ease::create(engine::Easing::QuadraticOut,
                                           engine::MoveTo::create(Config::getInstance()->widgetFadeTime,
                                                                  noticeShownPosition)));
}

void PowerUpShopScreenView::hideNotice() {
    if (!notice) return;
    // Stops a slide-in that is still running, which would otherwise pull against the move back.
    notice->stopAllActions();
    // Hide comes last in the sequence; run earlier, it would make the notice vanish before it had
    // moved.
    notice->runAction(engine::Sequence::create(
        engine::Ease::create(engine::Easing::QuadraticOut,
                             engine::MoveTo::create(Config::getInstance()->widgetFadeTime, noticeHiddenPosition)),
        engine::Hide::create()));
}

void PowerUpShopScreenView::setProducts(const std::vector<platform::PurchaseProduct>& products) {
    // Stops the dots, which would overwrite the prices at their next step. This drops every
    // callback scheduled on the title label, so a new timer placed there would end here too.
    if (titleLabel) titleLabel->unscheduleAllCallbacks();
    for (size_t i = 0; i < productButtons.size(); ++i) {
        const ProductButton& pack = productButtons[i];
        // With two products the third pack is hidden and disabled, and with an empty list all
        // three are. A later, longer list brings them back.
        const bool shown = i < products.size();
        pack.frame->setVisible(shown);
        pack.frame->setEnabled(shown);
        pack.badge->setVisible(shown);
        pack.price->setVisible(shown);
        if (!shown) continue;
        // The size comes from the product's id and replaces the placeholder, so the badge follows
        // the list and not the pack's position.
        pack.badge->setText(getNumberFromEnd(products[i].id));
        pack.price->setString(to_string(products[i].priceValue) + " " + products[i].currencyCode);
    }
}

// The arguments start with copyCat, whereas the tiles on screen start with remove2. All three are
// ints, so the compiler won't notice a swap.
void PowerUpShopScreenView::setPowerUpCount(int copyCat, int remove2, int doubleDown) {
    if (remove2Badge) remove2Badge->setText(to_string(remove2));
    if (copyCatBadge) copyCatBadge->setText(to_string(copyCat));
    if (doubleDownBadge) doubleDownBadge->setText(to_string(doubleDown));
}

}  // namespace zv
