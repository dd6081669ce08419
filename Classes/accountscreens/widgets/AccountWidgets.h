#pragma once

#include <string>

namespace engine {
class Label;
class Menu;
class MenuItemLabel;
struct Size;
}  // namespace engine

namespace zv {

class CommonButton;
class FontConfigTTF;
class ZVEditBox;

// The widgets the log-in and sign-up screens share.
class AccountWidgets {
public:
    // A text box on "input.png", white text and placeholder, the font the
    // whole part of 0.44 x its height.
    static ZVEditBox* makeBox(const engine::Size& size, const std::string& placeholder);
    // The e-mail box: no suggestions kept; a password box: masked.
    static ZVEditBox* makeEmailBox(const engine::Size& size);
    static ZVEditBox* makePasswordBox(const engine::Size& size);
    static engine::Label* makeLabel(const FontConfigTTF& font, const std::string& text);
    // A standard button `widthShare` of `width` wide, 0.26 as high as wide,
    // the caption not stretched.
    static CommonButton* makeButton(float width, float widthShare, const std::string& text);
    // A label of the 12th font in a menu item scaled `scale`, in a menu of
    // its own at (0, 0); null when anything is missing.
    static engine::Menu* makeLinkMenu(const std::string& text, float scale, engine::MenuItemLabel** item);
};

}  // namespace zv
