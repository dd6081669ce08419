/*
 * Lays a row of buttons over one background and marks the chosen part by swapping its normal
 * picture from an empty one to a selected one. A tap reaches onPartReleased, which finds the part
 * by its tag, updates the pictures through setButtonPressed and then tells the listener. The
 * parts' size comes from the left selected picture, measured in init.
 */
#include "ui/buttons/ToggleButton.h"

#include "ui/ImageButton.h"
#include "ui/ImageButtonMenu.h"

#include "engine/base/Create.h"
#include "engine/scene/Sprite.h"

#include <new>

namespace zv {

namespace {
constexpr const char* kEmpty = "empty.png";
}  // namespace

ToggleButton* ToggleButton::create() {
    auto* toggle = new (std::nothrow) ToggleButton();
    return engine::finishCreate(toggle, toggle && toggle->init());
}

bool ToggleButton::init() {
    if (!Node::init()) return false;
    leftSelectedImage = "toggle-selected-left.png";
    rightSelectedImage = "toggle-selected-right.png";
    imagesProtector.protectAndCacheImagesFromDisk({kEmpty, leftSelectedImage, rightSelectedImage});

    background = engine::Sprite::create("toggle-2-parts-bg.png");
    if (!background) return false;
    setContentSize(background->getContentSize());
    background->setPosition(engine::Vec2(getContentSize().width / 2, getContentSize().height / 2));
    addChild(background);

    partCallback = [this](engine::Ref* sender) { onPartReleased(sender); };

    engine::Sprite* left = engine::Sprite::create(leftSelectedImage);
    if (!left) return false;
    partSize = left->getContentSize();
    // Fits a part to the background's height: 120 over 60 gives 2. A part of no height falls back
    // to 1.
    partScale = partSize.height > 0 ? getContentSize().height / partSize.height : 1;

    menu = ImageButtonMenu::create(nullptr);
    menu->setContentSize(getContentSize());
    // Half a part of offset lines the buttons up with their pictures: with parts 100 wide, button
    // 1 is at 50 + 100 = 150, and its picture at 1.5 * 100.
    menu->setPosition(engine::Vec2(partSize.width / 2, partSize.height / 2));
    addChild(menu);

    pressedIndex = -1;
    return true;
}

engine::Sprite* ToggleButton::emptyPart() const {
    engine::Sprite* sprite = engine::Sprite::create(kEmpty);
    // An unpressed part takes the size of a pressed one.
    if (sprite) sprite->setContentSize(partSize);
    return sprite;
}

void ToggleButton::addButton(const std::string& image) {
    // The count so far becomes the part's index, which serves as its tag, picks its selected
    // picture and sets its place in the row.
    const int i = static_cast<int>(buttons.size());
    ImageButton* button = ImageButton::create();
    button->setNormalImage(emptyPart());
    button->setSelectedImage(engine::Sprite::create(getSelectedImage(i)));
    button->setDisabledImage(emptyPart());
    button->setScale(partScale);
    button->setTag(i);
    button->setPosition(engine::Vec2(partSize.width * i, 0));
    button->setTouchUpCallback(partCallback);
    buttons.push_back(button);
    menu->addChild(button);

    engine::Sprite* picture = engine::Sprite::create(image);
    if (!picture) picture = engine::Sprite::create();  // keeps the lists in step
    picture->setPosition(engine::Vec2((i + 0.5f) * partSize.width, 0.5f * partSize.height));
    addChild(picture);
    partImages.push_back(picture);
}

void ToggleButton::onPartReleased(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button || !selectedListener) return;
    int tag = button->getTag();
    if (tag == pressedIndex) return;
    // The state changes before the listener runs, so getPressedIndex already gives the new part.
    // The pointer passed is to a local and must not be kept after the call.
    setButtonPressed(tag);
    selectedListener(&tag);
}

void ToggleButton::setButtonPressed(int index) {
    // With no parts yet the index is dropped, not remembered, so add the parts first.
    if (buttons.empty() || index == pressedIndex) return;
    pressedIndex = index;
    // Clearing all the parts avoids tracking the old one. The disabled picture is swapped too, so
    // the choice still shows while the switch is disabled.
    for (ImageButton* button : buttons) {
        button->setNormalImage(emptyPart());
        button->setDisabledImage(emptyPart());
    }
    if (index < 0 || index >= static_cast<int>(buttons.size())) return;
    buttons[index]->setNormalImage(engine::Sprite::create(getSelectedImage(index)));
    buttons[index]->setDisabledImage(engine::Sprite::create(getSelectedImage(index)));
}

void ToggleButton::setEnabled(bool enabled) {
    for (ImageButton* button : buttons) button->setEnabled(enabled);
}

void ToggleButton::setOpacity(uint8_t opacity) {
    if (background) background->setOpacity(opacity);
    for (ImageButton* button : buttons) button->setOpacity(opacity);
    for (engine::Sprite* picture : partImages) picture->setOpacity(opacity);
}

}  // namespace zv
