#pragma once

#include "core/flow/Callback.h"

#include "engine/scene/Node.h"
#include "engine/scene/RenderTexture.h"

#include <array>
#include <string>

namespace engine {
class ClippingNode;
class Event;
class Label;
class Sprite;
class Touch;
}  // namespace engine

namespace zv {

// A three-way switch on the button picture: a text in each third and a
// highlight, rendered once into a texture, that shows through a window one
// third wide over the chosen third. A tap picks the third under it; the
// listener gets a pointer to the chosen index (an int). Main thread only.
class TripleToggleButton : public engine::Node {
public:
    static TripleToggleButton* create();
    bool init() override;

    void setTexts(const std::string& left, const std::string& middle, const std::string& right);
    // Moves the highlight without telling the listener.
    void setSelected(int index);
    // Moves the highlight and tells the listener.
    void setButtonPressedIndex(int index);
    void setSelectedListener(const Callback& listener) { selectedListener = listener; }
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    int getSelectedIndex() const { return selectedIndex; }
    engine::Sprite* getBackground() const { return background; }
    engine::Sprite* getHighlight() const { return highlight; }
    engine::ClippingNode* getWindow() const { return window; }
    engine::Label* getLabel(int index) const { return labels.at(static_cast<size_t>(index)); }
    // The texture the highlight was rendered into.
    engine::RenderTexture* getRenderTexture() const { return renderTexture.get(); }

protected:
    TripleToggleButton() = default;

private:
    bool renderHighlight();
    void placeHighlight(int index);
    bool select(int index);
    void fitToThird(engine::Label* label);

    int selectedIndex = 1;
    engine::Sprite* background = nullptr;
    engine::Sprite* highlight = nullptr;
    engine::ClippingNode* window = nullptr;
    std::array<engine::Label*, 3> labels{};
    Callback selectedListener;
    engine::RefPtr<engine::RenderTexture> renderTexture;
};

}  // namespace zv
