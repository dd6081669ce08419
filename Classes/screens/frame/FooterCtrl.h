#pragma once

#include "screens/frame/BottomMenuCtrl.h"
#include "screens/framework/ScreenCtrl.h"
#include "screens/frame/ScreenSlide.h"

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
    // Whether the footer stands in its place on the root screen.
    bool isShown() const;

    BottomMenuCtrl& getBottomMenuCtrl() { return bottomMenuCtrl; }

private:
    BottomMenuCtrl bottomMenuCtrl;
    FooterView* view = nullptr;
    ScreenSlide slide;
};

}  // namespace zv
