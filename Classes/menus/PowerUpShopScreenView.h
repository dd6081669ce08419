#pragma once

#include "core/flow/Callback.h"
#include "screens/framework/ScreenView.h"

#include "engine/base/Vec2.h"
#include "platform/purchases/PurchaseProduct.h"

#include <string>
#include <vector>

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace zv {

class AvatarFrame;
class Badge;
class BookmarkButton;
class Notice;

// The power-up shop: the three owned counts on their tiles, three packs
// with their sizes and store prices (loading dots until the products are
// known), and the one-time usage notice. Addressed as
// "PowerUpShopScreenState". Widgets, in registration order: title, the
// three tiles, offer, the three pack frames, the three prices, the three
// tile badges, the three pack badges, the notice.
class PowerUpShopScreenView : public ScreenView {
public:
    // One pack's frame, size badge and price label.
    struct ProductButton {
        AvatarFrame* frame = nullptr;
        Badge* badge = nullptr;
        engine::Label* price = nullptr;
    };

    std::string getId() const override;
    void initWidgets() override;

    // A badge over `node` at the fractions (fx, fy) of its scaled size from its position.
    Badge* createBadgeFor(engine::Node* node, float fx, float fy);
    // One step of the prices' loading dots.
    void lodingPrice();
    void showNotice(const std::string& text);
    void hideNotice();
    // Shows a pack per product in list order (three at most); the packs
    // without a product are hidden and off.
    void setProducts(const std::vector<platform::PurchaseProduct>& products);
    void setPowerUpCount(int copyCat, int remove2, int doubleDown);
    void setNoticeCloseListener(const Callback& listener) { noticeCloseListener = listener; }

    const std::vector<ProductButton>& getProductButtons() const { return productButtons; }
    Badge* getRemove2Badge() const { return remove2Badge; }
    Badge* getCopyCatBadge() const { return copyCatBadge; }
    Badge* getDoubleDownBadge() const { return doubleDownBadge; }
    Notice* getNotice() const { return notice; }
    const engine::Vec2& getNoticeShownPosition() const { return noticeShownPosition; }
    const engine::Vec2& getNoticeHiddenPosition() const { return noticeHiddenPosition; }

private:
    engine::Label* titleLabel = nullptr;
    engine::Label* offerLabel = nullptr;
    BookmarkButton* remove2Tile = nullptr;
    BookmarkButton* copyCatTile = nullptr;
    BookmarkButton* doubleDownTile = nullptr;
    Badge* remove2Badge = nullptr;
    Badge* copyCatBadge = nullptr;
    Badge* doubleDownBadge = nullptr;
    AvatarFrame* packFrame3 = nullptr;
    AvatarFrame* packFrame12 = nullptr;
    AvatarFrame* packFrame30 = nullptr;
    Badge* packBadge3 = nullptr;
    Badge* packBadge12 = nullptr;
    Badge* packBadge30 = nullptr;
    engine::Label* priceLabel3 = nullptr;
    engine::Label* priceLabel12 = nullptr;
    engine::Label* priceLabel30 = nullptr;
    Notice* notice = nullptr;
    engine::Vec2 noticeHiddenPosition;
    engine::Vec2 noticeShownPosition;
    std::vector<ProductButton> productButtons;
    Callback noticeCloseListener;
    int dotCount = 0;
};

}  // namespace zv
