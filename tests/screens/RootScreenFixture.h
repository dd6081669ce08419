#pragma once

#include "ScreensFixture.h"

#include "core/config/Config.h"
#include "screens/root/AppScreen.h"
#include "screens/root/AppScreenCtrl.h"

#include "engine/scene/Scene.h"

namespace screens_testing {

// The process-wide root screen in the running scene, with the scale the
// launch copies into the configuration; a fresh one for every test.
class RootScreenFixture : public ScreensFixture {
protected:
    explicit RootScreenFixture(const engine::Size& visibleSize = engine::Size(1080, 1920))
        : ScreensFixture(visibleSize) {
        zv::AppScreenCtrl::resetForTesting();
        root = zv::AppScreenCtrl::getInstance()->get();
        if (root) {
            scene()->addChild(root);
            zv::Config::getInstance()->backgroundScale = root->getBackgroundScale();
        }
    }
    ~RootScreenFixture() override {
        zv::Config::getInstance()->backgroundScale = engine::Vec2();
        zv::AppScreenCtrl::resetForTesting();
    }
    void SetUp() override { ASSERT_NE(root, nullptr); }

    bool onScreen(const engine::Node* node) const { return node && node->getParent() == root; }
    zv::LockScreenCtrl& lock() const { return root->getLockScreen(); }

    zv::AppScreen* root = nullptr;
};

}  // namespace screens_testing
