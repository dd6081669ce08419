#pragma once

#include "AccountScreensFixture.h"

#include "accountscreens/QSLoginHardScreenCtrl.h"
#include "accountscreens/QSLoginHardScreenView.h"
#include "accountscreens/QSLoginSoftScreenCtrl.h"
#include "accountscreens/QSLoginSoftScreenView.h"

#include "engine/scene/Node.h"
#include "app/root/AppScreenView.h"

#include <string>

namespace prompts_test {

inline engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

// The two sign-up prompts after a quiz on the root screen, with the app's
// standing scenarios over a guest's session of the fake game server.
class PromptsFixture : public accountscreens_test::AccountScreensFixture {
protected:
    void SetUp() override {
        AccountScreensFixture::SetUp();
        recorder->record({"game.single.setup", "game.single.start"});
        hideLogIn();
    }
    void TearDown() override {
        hide(hardView());
        hide(softView());
        AccountScreensFixture::TearDown();
    }

    // A screen's widgets built anew and bound, as an arrival does.
    void show(zv::ScreenView& view, zv::ScreenCtrl& ctrl, size_t widgets) {
        hide(view);
        view.initWidgets();
        ASSERT_EQ(view.getScreenWidgets().getNodes().size(), widgets);
        for (engine::Node* node : view.getScreenWidgets().getNodes()) scene()->addChild(node);
        ctrl.init(&view);
        step();
    }
    void showHard() {
        screens.current = "QSLoginHardScreenState";
        show(hardView(), hard(), 10u);
    }
    void showSoft() {
        screens.current = "QSLoginSoftScreenState";
        show(softView(), soft(), 7u);
    }
    // The guest's profile on the server with these members, loaded.
    void loadProfile(const std::string& members) {
        ASSERT_TRUE(server.patchSession(sid, "{\"profile\":{" + members + "}}"));
        bool loaded = false;
        models->playerProfile.load([&loaded](void*) { loaded = true; }, zv::Callback());
        ASSERT_TRUE(answered("Auth.getMyProfile", 1));
        ASSERT_TRUE(loaded);
        ASSERT_TRUE(server.reset());
    }

    zv::QSLoginHardScreenView& hardView() { return root->getViews().qsLoginHardScreenView; }
    zv::QSLoginHardScreenCtrl& hard() { return ctrls().qsLoginHardScreenCtrl; }
    zv::QSLoginSoftScreenView& softView() { return root->getViews().qsLoginSoftScreenView; }
    zv::QSLoginSoftScreenCtrl& soft() { return ctrls().qsLoginSoftScreenCtrl; }
};

}  // namespace prompts_test
