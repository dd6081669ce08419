/*
 * Finds the view a script names and tells whether and where one of its nodes can be tapped. A view
 * is found by scanning the list from allViews() for its id; its nodes then go to the other
 * functions, which work out a centre in world coordinates, walk up the parents to the running
 * scene, or ask the control's own type whether it is enabled. Nothing is kept between calls, so
 * each answer holds only for the moment of asking.
 */
#include "desktop/script/ScriptViews.h"

#include "screens/root/AppScreen.h"
#include "ui/AnswerButton.h"
#include "ui/buttons/CommonButtonWithLogo.h"

#include "engine/app/Director.h"
#include "engine/base/Rect.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/PanelButton.h"
#include "engine/ui/Widget.h"
#include "app/root/AppScreenView.h"

#include <algorithm>

namespace desktop {
namespace {

// Scripts can reach only the views listed here, so a new view has to be added to be found. The
// pointers refer to members of v and are valid only as long as it lives.
std::vector<zv::ScreenView*> allViews(zv::AppScreenView& v) {
    return {&v.loadingScreenView,
            &v.headerView,
            &v.footerView,
            &v.homeScreenView,
            &v.settingsScreenView,
            &v.categoryScreenView,
            &v.logInScreenView,
            &v.signUpScreenView,
            &v.signUp2ScreenView,
            &v.galleryScreenView,
            &v.faqScreenView,
            &v.opponentMatchingScreenView,
            &v.qsLoginHardScreenView,
            &v.qsQuestionScreenView,
            &v.qsWinLoseScreenView,
            &v.qsResultScreenView,
            &v.qsNextActionLoggedInScreenView,
            &v.qsLoginSoftScreenView,
            &v.playAFriendScreenView,
            &v.qsResultWithFriendScreenOneRoundView,
            &v.addAFriendScreenView,
            &v.busyScreenView,
            &v.powerUpShopScreenView,
            &v.networkFailedScreenView,
            &v.testModeScreenView,
            &v.statScreenView,
            &v.easyStartScreenView,
            &v.emptyScreenView,
            &v.emptyScreen2View};
}

// The world box of every sized node in the tree under `node`, merged in.
void mergeChildBoxes(const engine::Node& node, bool& any, float& minX, float& minY, float& maxX, float& maxY) {
    for (const engine::Node* child : node.getChildren()) {
        // A hidden child drops out with everything under it.
        if (!child->isVisible()) continue;
        const engine::Size& size = child->getContentSize();
        if (size.width > 0 && size.height > 0) {
            // All four corners are converted, because under a rotation any of them can be the
            // outermost one.
            for (const engine::Vec2& corner : {engine::Vec2(0, 0), engine::Vec2(size.width, size.height),
                                               engine::Vec2(0, size.height), engine::Vec2(size.width, 0)}) {
                const engine::Vec2 world = child->convertToWorldSpace(corner);
                // The first corner sets all four limits. Comparing it with the initial zeros
                // instead would stretch the box to the world's origin.
                minX = any ? std::min(minX, world.x) : world.x;
                minY = any ? std::min(minY, world.y) : world.y;
                maxX = any ? std::max(maxX, world.x) : world.x;
                maxY = any ? std::max(maxY, world.y) : world.y;
                any = true;
            }
        }
        // Descends whether or not the child has a size, since its own children may reach beyond it
        // or be the only sized ones.
        mergeChildBoxes(*child, any, minX, minY, maxX, maxY);
    }
}

}  // namespace

zv::ScreenView* ScriptViews::find(zv::AppScreen& root, const std::string& id) {
    // If two views shared an id, the one earlier in the list would be returned.
    for (zv::ScreenView* view : allViews(root.getViews()))
        if (view->getId() == id) return view;
    return nullptr;
}

std::vector<std::string> ScriptViews::ids(zv::AppScreen& root) {
    std::vector<std::string> names;
    for (zv::ScreenView* view : allViews(root.getViews())) names.push_back(view->getId());
    return names;
}

bool ScriptViews::centreOf(const engine::Node& node, engine::Vec2& centre) {
    const engine::Size& size = node.getContentSize();
    if (size.width > 0 && size.height > 0) {
        centre = node.convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        return true;
    }
    // Children spanning x from 10 to 50 and from 70 to 110 merge to 10 to 110, centre 60, which
    // lies in the gap between them. Without a sized visible child, centre is left untouched.
    bool any = false;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    mergeChildBoxes(node, any, minX, minY, maxX, maxY);
    if (!any) return false;
    centre = engine::Vec2((minX + maxX) / 2, (minY + maxY) / 2);
    return true;
}

bool ScriptViews::isOnScreen(const engine::Node& node) {
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    for (const engine::Node* at = &node; at; at = at->getParent()) {
        // Tested before the comparison with the scene, so a hidden scene hides its nodes as well.
        if (!at->isVisible()) return false;
        if (at == scene) return true;
    }
    // The top was reached without meeting the running scene: the node is detached or belongs to
    // another tree.
    return false;
}

bool ScriptViews::isEnabled(const engine::Node& node) {
    // The first type that matches decides, and the later ones are not asked.
    if (const auto* button = dynamic_cast<const zv::CommonButtonWithLogo*>(&node)) return button->isEnabled();
    if (const auto* button = dynamic_cast<const zv::AnswerButton*>(&node)) return button->isEnabled();
    if (const auto* widget = dynamic_cast<const engine::ui::Widget*>(&node)) return widget->isEnabled();
    if (const auto* button = dynamic_cast<const engine::ui::PanelButton*>(&node)) return button->isEnabled();
    if (const auto* item = dynamic_cast<const engine::MenuItem*>(&node)) return item->isEnabled();
    if (const auto* menu = dynamic_cast<const engine::Menu*>(&node)) {
        if (!menu->isEnabled()) return false;
        bool items = false;
        for (const engine::Node* child : menu->getChildren()) {
            const auto* item = dynamic_cast<const engine::MenuItem*>(child);
            if (!item) continue;
            // One item that is both visible and enabled is enough for the menu.
            if (item->isVisible() && item->isEnabled()) return true;
            items = true;
        }
        // With one item hidden and the other disabled this gives false; a menu without item
        // children counts as enabled.
        return !items;
    }
    return true;
}

}  // namespace desktop
