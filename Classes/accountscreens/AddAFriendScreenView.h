#pragma once

#include "screens/framework/ScreenView.h"

namespace zv {

class CommonButton;
class ZVEditBox;

// Adding a friend by e-mail or nickname. Addressed as "AddAFriendScreenState";
// widgets in order: the box, the button.
class AddAFriendScreenView : public ScreenView {
public:
    std::string getId() const override;
    // Built anew on every entry, so the box starts empty.
    void initWidgets() override;

    CommonButton* getAddButton() const { return addButton; }
    ZVEditBox* getEmailOrNicknameBox() const { return emailOrNicknameBox; }

private:
    CommonButton* addButton = nullptr;
    ZVEditBox* emailOrNicknameBox = nullptr;
};

}  // namespace zv
