#pragma once

#include "menus/homefeed/OngoingGameScrollViewItemBase.h"

namespace engine {
class Label;
}

namespace zv {

// The feed's row asking the player to confirm the e-mail address, with a
// "Send again" button.
class OngoingGameScrollViewItemEmailVerification : public OngoingGameScrollViewItemBase {
public:
    static OngoingGameScrollViewItemEmailVerification* create();

    bool init() override;
    void setScrollView(ScrollView* view) override;
    void setEnable(bool enabled) override;
    // The button calls it with null, unless the list is busy.
    void setResendEmailListener(const Callback& listener);

    CommonButton* getButton() const { return button; }

protected:
    OngoingGameScrollViewItemEmailVerification() = default;

private:
    engine::Label* addLine(const std::string& text, float y);

    engine::Label* textLine1 = nullptr;
    engine::Label* textLine2 = nullptr;
    CommonButton* button = nullptr;
};

}  // namespace zv
