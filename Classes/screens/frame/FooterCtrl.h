#pragma once

#include "screens/BottomMenuCtrl.h"
#include "screens/ScreenCtrl.h"
#include "screens/ScreenSlide.h"

namespace zv {

class FooterView;

// The footer: slides the bottom menu in and out and owns its controller.
class FooterCtrl : public ScreenCtrl {
public:
    FooterCtrl();
    ~FooterCtrl() override;

    void init(ScreenView* view) override;
    void setEnabled(bool enabled) override;

    // Up into its place, or down out of sight; nothing when already there.
    void show();
    void hide();

    BottomMenuCtrl& getBottomMenuCtrl() { return bottomMenuCtrl; }

private:
    BottomMenuCtrl bottomMenuCtrl;
    FooterView* view = nullptr;
    ScreenSlide slide;
};

}  // namespace zv
