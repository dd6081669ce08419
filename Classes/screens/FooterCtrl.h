#pragma once

#include "screens/BottomMenuCtrl.h"
#include "screens/ScreenCtrl.h"

#include <memory>

namespace zv {

class FooterView;
class ScreenStateMain;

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
    void slideTo(std::unique_ptr<ScreenStateMain> state);

    BottomMenuCtrl bottomMenuCtrl;
    FooterView* view = nullptr;
    std::unique_ptr<ScreenStateMain> slide;
};

}  // namespace zv
