#pragma once

#include "engine/base/Color3B.h"
#include "engine/menu/MenuItem.h"

#include <string>

namespace engine {

class Label;

// A menu item that shows a label (or any node) at its bottom-left, with the
// label's size. Selection zooms it to 1.2 times its scale over 0.1 s;
// unselection zooms back; activation snaps back and calls the callback.
// Disabled, the label takes the disabled colour (grey by default) and gets
// its own back when enabled again.
class MenuItemLabel : public MenuItem {
public:
    static constexpr float kZoomFactor = 1.2f;
    static constexpr float kZoomSeconds = 0.1f;
    static constexpr int kZoomActionTag = 0x0c05002;

    static MenuItemLabel* create(Node* label);
    static MenuItemLabel* create(Node* label, const MenuCallback& callback);

    bool initWithLabel(Node* label, const MenuCallback& callback);

    Node* getLabel() const { return label_; }
    void setLabel(Node* label);
    // Sets the text when the label is an engine Label, and takes its new size.
    void setString(const std::string& text);
    std::string getString() const;
    void setDisabledColor(const Color3B& color) { disabledColor_ = color; }
    const Color3B& getDisabledColor() const { return disabledColor_; }

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemLabel() = default;

private:
    Node* label_ = nullptr;  // a child
    Color3B colorBackup_;
    Color3B disabledColor_ = Color3B(126, 126, 126);
    float originalScale_ = 1;
};

}  // namespace engine
