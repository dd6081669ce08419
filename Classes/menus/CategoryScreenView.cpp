/*
 * Builds the scrolling list of category rows and keeps its geometry right while rows are added or
 * change height. initWidgets makes the scroll view, its container and the layer inside it that
 * carries the rows. setCategory then stacks the rows downwards from the container's top, shrinks
 * the layer when a row is too wide and lengthens the list when the rows overflow. Slider changes
 * leave through a single listener.
 */
#include "menus/CategoryScreenView.h"

#include "core/log/ZVLog.h"
#include "menus/category/CategoryTouch.h"
#include "menus/category/CategoryWidget.h"
#include "ui/UIHelper.h"
#include "ui/Hourglass.h"
#include "ui/scroll/ScrollView.h"

#include "engine/app/Director.h"
#include "engine/text/Label.h"

#include <algorithm>

namespace zv {

engine::Size sizeContaner;

namespace {

const engine::Color3B kLockedColor(150, 150, 150);
const engine::Color3B kWhite(255, 255, 255);

}  // namespace

std::string CategoryScreenView::getId() const { return "CategoryScreen"; }

void CategoryScreenView::initWidgets() {
    // The vector holds plain pointers to rows of the previous layer, so it is emptied before a new
    // layer is made.
    categories.clear();
    scrollView = nullptr;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float W = visible.width;
    const float H = visible.height;
    const UIHelper* metrics = UIHelper::getInstance();
    // With H 1000, headerBottomY 880 and a footer of 100, the header takes 120 and the list is 780
    // high. A W of 640 leaves margins of 10 on both sides and a list 620 wide.
    const float headerHeight = H - metrics->headerBottomY;
    const float footerHeight = metrics->bottomMenuHeight;
    // The list ends at the header's lower edge: any higher and the logo,
    // drawn over it, hides the top row.
    sizeContaner = engine::Size(W - 2 * (W / 64), H - headerHeight - footerHeight);

    categoriesLayer = engine::Node::create();
    container = engine::Node::create();
    if (!categoriesLayer || !container) return;
    categoriesLayer->setContentSize(sizeContaner);
    container->setContentSize(sizeContaner);
    container->addChild(categoriesLayer);
    scrollView = ScrollView::create(sizeContaner, container);
    hourglass = Hourglass::create();
    hourglassHolder = engine::Node::create();
    touchLayer = CategoryTouch::create();
    // The hourglass is not tested here: the screen works without one, and its users check for
    // null.
    if (!scrollView || !hourglassHolder || !touchLayer) {
        ZV_LOG("--- CategoryScreenView::initWidgets: the screen could not be built");
        scrollView = nullptr;
        return;
    }
    scrollView->setDirection(engine::ScrollView::Direction::VERTICAL);
    scrollView->setBounceable(false);
    // The touch layer hands the list its touches.
    scrollView->setTouchEnabled(false);
    if (hourglass) hourglassHolder->addChild(hourglass);
    hourglassHolder->setPosition(engine::Vec2(W / 2, H / 2));
    hourglassHolder->setScale(0);
    touchLayer->setView(this);

    ScreenViewTool& widgets = getScreenWidgets();
    scrollView->setPosition(engine::Vec2(W / 64, footerHeight));
    // Position and scale are read off each node here, so they must be set before this loop. The
    // hourglass holder is thus registered with scale 0.
    for (engine::Node* node : {static_cast<engine::Node*>(scrollView), hourglassHolder,
                               static_cast<engine::Node*>(touchLayer)}) {
        widgets.addNode(node);
        widgets.addPosition(node->getPosition());
        widgets.addScale(node->getScale());
    }
}

void CategoryScreenView::setCategory(const ApiObject& reply) {
    if (!categoriesLayer || !container) return;
    categories.clear();
    categoriesLayer->removeAllChildren();
    float widest = 0;
    // A reply that is no array counts as empty, which leaves the list without rows.
    const int count = reply.isArray() ? static_cast<int>(reply.size()) : 0;
    for (int i = 0; i < count; ++i) {
        ApiObject item(reply[i]);
        CategoryWidget* row = CategoryWidget::create();
        if (!row) continue;
        row->setTitle(item["name"].getString());
        row->setParentView(this);
        const bool locked = item["locked"].getInt() != 0;
        row->setLocked(locked);
        for (engine::Node* label : {static_cast<engine::Node*>(row->getTitleLabel()),
                                    static_cast<engine::Node*>(row->getFoldSign())})
            label->setColor(locked ? kLockedColor : kWhite);
        // A locked row shows its unlock level and gets no sliders, even if the reply lists
        // subcategories for it.
        if (locked) {
            row->setUnlocksAt(item["unlockLevel"].getInt());
        } else {
            ApiObject subcategories(item["subcategories"]);
            const int n = subcategories.isArray() ? static_cast<int>(subcategories.size()) : 0;
            for (int j = 0; j < n; ++j) {
                ApiObject sub(subcategories[j]);
                row->addSubcategory(sub["id"].getInt(), sub["name"].getString(), static_cast<float>(sub["preference"].getDouble()));
            }
        }
        // Read after the subcategories are in. A row's y is its lower edge: in a list 780 high,
        // rows of 80 go to y 700, 620 and so on, each new row subtracting its own height.
        const float height = row->getContentSize().height;
        if (categories.empty())
            row->setPositionY(container->getContentSize().height - height);
        else
            row->setPositionY(categories.back()->getPositionY() - height);
        widest = std::max(widest, row->getWidth());
        categoriesLayer->addChild(row);
        categories.push_back(row);
    }
    const engine::Size layer = categoriesLayer->getContentSize();
    // The layer takes the widest row's width and is scaled back to fit. For a layer of 620 by 780
    // and a row of 775, the scale is 0.8 and y becomes 156, so the scaled height of 624 still ends
    // at the top, 780. The rows then all get the same width.
    if (widest > layer.width && widest > 0) {
        const float scale = layer.width / widest;
        categoriesLayer->setContentSize(engine::Size(widest, layer.height));
        categoriesLayer->setScale(scale);
        categoriesLayer->setPositionY((1 - scale) * layer.height);
        for (CategoryWidget* row : categories) row->setNewWidth(widest);
    }
    // Rows stacked below the list's bottom could never be scrolled to: the
    // list grows by the overflow as a fold would, its top staying in view.
    if (!categories.empty() && categories.back()->getPositionY() < 0)
        expandCategory(categories.back(), -categories.back()->getPositionY());
    if (touchLayer) touchLayer->createTouchListener();
}

// `delta` is in the layer's own units, while the scroll content grows by its scaled size: at scale
// 0.8, a delta of 100 adds 80 to the content and lowers the offset by 80.
void CategoryScreenView::expandCategory(CategoryWidget* row, float delta) {
    if (!categoriesLayer || !container || !scrollView) return;
    const float scale = categoriesLayer->getScaleY();
    const engine::Size layer = categoriesLayer->getContentSize();
    categoriesLayer->setContentSize(engine::Size(layer.width, layer.height + delta));
    const engine::Size box = container->getContentSize();
    scrollView->setContentSize(engine::Size(box.width, box.height + delta * scale));
    const engine::Vec2 offset = scrollView->getContentOffset();
    scrollView->setContentOffset(engine::Vec2(offset.x, offset.y - delta * scale), false);
    bool reached = false;
    // Walks from the last row upwards. Rows below `row` keep their y, while `row` and those above
    // it rise by delta; the lowered offset makes this look as if the lower rows had moved down.
    // Passing the last row therefore lifts the whole list.
    for (auto it = categories.rbegin(); it != categories.rend(); ++it) {
        if (*it == row) reached = true;
        if (reached) (*it)->setPositionY((*it)->getPositionY() + delta);
    }
}

// The row is not passed on, since the listener's side gathers the values of all rows.
void CategoryScreenView::reportValueChange(CategoryWidget*) {
    if (sendJsonListener) sendJsonListener(nullptr);
}

// `row` itself is left out, and a row that is not in the list leads to no calls.
void CategoryScreenView::doForEachCategoryBelow(CategoryWidget* row, const std::function<void(CategoryWidget*)>& fn) {
    auto it = std::find(categories.begin(), categories.end(), row);
    if (it == categories.end()) return;
    for (++it; it != categories.end(); ++it) fn(*it);
}

void CategoryScreenView::resizeView(CategoryWidget* row, float factor) {
    if (!row || !container || !scrollView || !categoriesLayer) return;
    // For a fold size of 120, factor 1 gives a growth of 120 and factor -1 a shrinkage of 120.
    const float grow = factor * row->getFoldSize();
    const engine::Size box = container->getContentSize();
    scrollView->setContentSize(engine::Size(box.width, box.height + grow));
    const engine::Vec2 offset = scrollView->getContentOffset();
    scrollView->setContentOffset(engine::Vec2(offset.x, offset.y - (box.height + grow) * factor), false);
    categoriesLayer->setPositionY(categoriesLayer->getPositionY() + grow);
}

}  // namespace zv
