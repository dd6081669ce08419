#pragma once

#include "api/ImagesProtector.h"
#include "core/flow/Callback.h"

#include "engine/scene/Node.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}  // namespace engine

namespace zv {

class ImageButton;
class ImageButtonMenu;

// A segmented switch of image parts over one background, one part shown
// pressed. A tap on another part presses it and tells the listener the
// part's index (a pointer to an int); without a listener taps change
// nothing. Main thread only.
class ToggleButton : public engine::Node {
public:
    static ToggleButton* create();
    bool init() override;

    // The next part, showing the picture `image` over its half.
    void addButton(const std::string& image);
    // Shows that part pressed without telling the listener; an index outside
    // the parts leaves them all unpressed and is remembered.
    void setButtonPressed(int index);
    void setSelectedListener(const Callback& listener) { selectedListener = listener; }
    void setEnabled(bool enabled);
    // The background's, every part button's and every part picture's.
    void setOpacity(uint8_t opacity) override;
    // The left selected picture for 0, the right one otherwise.
    std::string getSelectedImage(int index) const { return index == 0 ? leftSelectedImage : rightSelectedImage; }

    int getPressedIndex() const { return pressedIndex; }
    const std::vector<ImageButton*>& getButtons() const { return buttons; }
    const std::vector<engine::Sprite*>& getPartImages() const { return partImages; }
    engine::Sprite* getBackground() const { return background; }

protected:
    ToggleButton() = default;

private:
    void onPartReleased(engine::Ref* sender);
    engine::Sprite* emptyPart() const;

    int pressedIndex = -1;
    engine::Size partSize;
    float partScale = 1;
    std::string leftSelectedImage;
    std::string rightSelectedImage;
    engine::Sprite* background = nullptr;
    ImageButtonMenu* menu = nullptr;
    ImagesProtector imagesProtector;
    std::vector<ImageButton*> buttons;  // children of the menu
    std::vector<engine::Sprite*> partImages;
    Callback selectedListener;
    std::function<void(engine::Ref*)> partCallback;
};

}  // namespace zv
