/*
 * Holds the widgets of the user-name step and lends them out as raw pointers, which stay null
 * until initWidgets has made them. Typing goes from the edit box through the delegate call to one
 * stored callback, while the other delegate events do nothing.
 */
#pragma once

#include "core/flow/Callback.h"
#include "screens/framework/ScreenView.h"

#include "engine/ui/EditBoxDelegate.h"

namespace engine {
class Label;
class Menu;
class MenuItemLabel;
}  // namespace engine

namespace zv {

class AvatarFrame;
class CommonButtonWithLogo;
class ZVEditBox;

// The second step of sign-up: the user name and avatar. Addressed as
// "SignUp2ScreenState". Widgets, in registration order: user-name box,
// error label, avatar frame, Change Picture menu, Submit.
class SignUp2ScreenView : public ScreenView, public engine::ui::EditBoxDelegate {
public:
    std::string getId() const override;
    void initWidgets() override;

    void editBoxEditingDidBegin(engine::ui::EditBox* box) override { (void)box; }
    void editBoxEditingDidEnd(engine::ui::EditBox* box) override { (void)box; }
    void editBoxTextChanged(engine::ui::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::ui::EditBox* box) override { (void)box; }

    // Replaces the former listener; an empty callback turns the report off, because the call is
    // then skipped.
    void setTextEditListener(const Callback& listener) { textEditListener = listener; }

    AvatarFrame* getAvatarFrame() const { return avatarFrame; }
    CommonButtonWithLogo* getSubmitButton() const { return submitButton; }
    ZVEditBox* getUserNameBox() const { return userNameBox; }
    engine::MenuItemLabel* getChangePictureItem() const { return changePictureItem; }
    engine::Label* getErrorLabel() const { return errorLabel; }

    // Handed to the user-name box in initWidgets; the view does no length check of its own.
    static constexpr int kMaxUserNameLength = 12;

private:
    // Plain pointers that this class neither retains nor releases.
    AvatarFrame* avatarFrame = nullptr;
    CommonButtonWithLogo* submitButton = nullptr;
    ZVEditBox* userNameBox = nullptr;
    engine::MenuItemLabel* changePictureItem = nullptr;
    engine::Label* errorLabel = nullptr;
    Callback textEditListener;
};

}  // namespace zv
