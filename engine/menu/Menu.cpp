/*
 * Turns one touch at a time into selecting and activating menu items, and lays the items out
 * around the menu's origin. Initialisation adds the items and registers a swallowing touch
 * listener whose lambdas forward to the onTouch methods. A successful onTouchBegan sets state_ to
 * TRACKING_TOUCH and remembers the camera; moves then change selectedItem_, and an end, a
 * cancellation or leaving the scene returns the menu to WAITING.
 */
#include "engine/menu/Menu.h"

#include "engine/app/Camera.h"
#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/menu/MenuItem.h"
#include "engine/input/Touch.h"

#include <algorithm>

namespace engine {

Menu* Menu::create(MenuItem* item, ...) {
    va_list args;
    va_start(args, item);
    Menu* menu = createWithItems(item, args);
    va_end(args);
    return menu;
}

Menu* Menu::createWithItems(MenuItem* firstItem, va_list args) {
    std::vector<MenuItem*> items;
    // Only a null pointer stops the reading, so callers must end the argument list with one.
    for (MenuItem* item = firstItem; item; item = va_arg(args, MenuItem*)) items.push_back(item);
    return createWithArray(items);
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new (std::nothrow) Menu();
    return finishCreate(menu, menu && menu->initWithArray(items));
}

Menu* Menu::createWithItem(MenuItem* item) {
    std::vector<MenuItem*> items;
    if (item) items.push_back(item);
    return createWithArray(items);
}

Menu::~Menu() {
    // Balances the retain in initWithArray; the pointer is still null if initialisation stopped
    // before that.
    if (touchListener_) touchListener_->release();
}

bool Menu::init() { return initWithArray({}); }

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    enabled_ = true;
    state_ = State::WAITING;
    selectedItem_ = nullptr;
    const Size winSize = Director::getInstance()->getWinSize();
    setPosition(Vec2(winSize.width / 2, winSize.height / 2));
    int z = 0;
    for (MenuItem* item : items) {
        // Null entries use up no z value: {a, null, b} puts a at 0 and b at 1, so later items are
        // drawn above earlier ones.
        if (item) addChild(item, z++);
    }

    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    if (!listener) return false;
    listener->setSwallowTouches(true);
    // The lambdas capture a bare this, so the listener does not retain the menu that in turn
    // retains it.
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    // The menu's own reference keeps touchListener_ valid until the destructor, even if the
    // dispatcher lets go of the listener first.
    listener->retain();
    touchListener_ = listener;
    return true;
}

bool Menu::isVisibleOnScreen() const {
    for (const Node* node = this; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

MenuItem* Menu::getItemForTouch(Touch* touch, const Camera* camera) {
    if (!touch) return nullptr;
    const Vec2 location = touch->getLocation();
    sortAllChildren();  // the one drawn last is tested first
    const std::vector<Node*>& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        // A hidden or disabled item does not block the touch; the search goes on to the items
        // beneath it.
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        const Rect area(Vec2(), item->getContentSize());
        if (Camera::isScreenPointInRect(location, camera, item->getWorldToNodeTransform(), area, nullptr)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    // A second finger is refused while one is being tracked, which leaves its touch unclaimed.
    if (state_ != State::WAITING || !enabled_ || !isVisibleOnScreen()) return false;
    const Camera* camera = Camera::getVisitingCamera();
    selectedItem_ = getItemForTouch(touch, camera);
    if (!selectedItem_) return false;
    state_ = State::TRACKING_TOUCH;
    // Moves are tested with this same camera instead of asking for the visiting one again.
    selectedWithCamera_ = camera;
    selectedItem_->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (state_ != State::TRACKING_TOUCH) return;
    MenuItem* current = getItemForTouch(touch, selectedWithCamera_);
    // Staying on one item, or staying off all of them, calls nothing; selected and unselected run
    // only on a change.
    if (current == selectedItem_) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = current;
    if (selectedItem_) selectedItem_->selected();
}

void Menu::onTouchEnded(Touch*, Event*) {
    // The item's callback may remove the menu or the item.
    RefPtr<Menu> self(this);
    RefPtr<MenuItem> item(selectedItem_);
    // The menu is reset before the item is called, so the callback finds it waiting with nothing
    // selected. The item itself lives on through the local reference.
    selectedItem_ = nullptr;
    state_ = State::WAITING;
    selectedWithCamera_ = nullptr;
    if (item) {
        item->unselected();
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch*, Event*) {
    // unselected is virtual and may run code that drops the menu or the item, so both are held
    // until this returns.
    RefPtr<Menu> self(this);
    RefPtr<MenuItem> item(selectedItem_);
    selectedItem_ = nullptr;
    state_ = State::WAITING;
    selectedWithCamera_ = nullptr;
    if (item) item->unselected();
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    sortAllChildren();
    const std::vector<Node*>& children = getChildren();
    // Starting at minus one padding cancels the extra gap the loop adds. Two items 20 high with
    // padding 5 give 45, so y starts at 22.5 and the items are placed at 12.5 and -12.5.
    float height = -padding;
    for (const Node* child : children) height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2;
    for (Node* child : children) {
        const float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(Vec2(0, y - h / 2));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    sortAllChildren();
    const std::vector<Node*>& children = getChildren();
    float width = -padding;
    for (const Node* child : children) width += child->getContentSize().width * child->getScaleX() + padding;
    // x is the left edge of the next item. Widths 10 and 30 with padding 5 give 45, so x starts at
    // -22.5 and the items are placed at -17.5 and 7.5.
    float x = -width / 2;
    for (Node* child : children) {
        const float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(Vec2(x + w / 2, 0));
        x += w + padding;
    }
}

void Menu::removeChild(Node* child, bool cleanup) {
    // selectedItem_ holds no reference, so it is cleared before the child can be destroyed. The
    // state stays as it is, and a tracked touch can still move onto another item.
    if (child && child == selectedItem_) selectedItem_ = nullptr;
    Layer::removeChild(child, cleanup);
}

void Menu::removeAllChildrenWithCleanup(bool cleanup) {
    selectedItem_ = nullptr;
    Layer::removeAllChildrenWithCleanup(cleanup);
}

void Menu::onExit() {
    if (state_ == State::TRACKING_TOUCH) {
        if (selectedItem_) selectedItem_->unselected();
        // If the touch's end still arrives after this, it finds no item and activates nothing.
        selectedItem_ = nullptr;
        state_ = State::WAITING;
        selectedWithCamera_ = nullptr;
    }
    Layer::onExit();
}

}  // namespace engine
