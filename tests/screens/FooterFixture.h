/*
 * Puts the root screen's footer up and lets a test press its buttons by index. showFooter() has to
 * run before click(), because it places the footer and sets the listener that fills `clicks`.
 */
#pragma once

#include "OverlayFixture.h"

#include "ui/BottomMenu.h"
#include "screens/frame/FooterCtrl.h"
#include "screens/frame/FooterView.h"
#include "screens/states/ScreenStateAdd.h"
#include "screens/states/ScreenStateMain.h"
#include "app/root/AppScreenView.h"
#include "app/root/AppScreenViewCtrls.h"

#include <cstdint>
#include <vector>

namespace screens_testing {

// The footer of the root screen on a 1080-wide display: five buttons of
// 216 x 180, unscaled, each click noted in `clicks`.
class FooterFixture : public OverlayFixture {
protected:
    zv::FooterCtrl& footer() { return root->getCtrls().footerCtrl; }
    zv::BottomMenuCtrl& menuCtrl() { return footer().getBottomMenuCtrl(); }
    zv::BottomMenu* menu() { return root->getViews().footerView.getBottomMenu(); }

    void showFooter() {
        // The footer is added to the root screen first; only then does the main state take it
        // over.
        zv::ScreenStateAdd add(&root->getViews().footerView, &footer());
        add.setScreen(root);
        add.set();
        zv::ScreenStateMain main(&root->getViews().footerView, &footer());
        main.set();
        // The index arrives as a pointer to an int32_t and is copied at once.
        menuCtrl().setSelectedListener([this](void* index) { clicks.push_back(*static_cast<int32_t*>(index)); });
    }
    // Button 2, for example, has its centre at (2.5 * 216, 90) = (540, 90).
    static engine::Vec2 buttonCentre(int index) { return engine::Vec2((index + 0.5f) * 216, 90); }
    void click(int index) {
        tap(buttonCentre(index));
        step();
    }

    std::vector<int32_t> clicks;
};

}  // namespace screens_testing
