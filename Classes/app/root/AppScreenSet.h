#pragma once

#include "app/root/AppScreenStates.h"
#include "app/root/AppScreenView.h"
#include "app/root/AppScreenViewCtrls.h"
#include "screens/root/ScreenSet.h"

#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace zv {

// The root screen's screen set: it owns every screen's view and controller
// and the root screen's own states for the whole run. Found by type: one
// entry per member, views first, each in the order the members are declared;
// the play-a-friend controller is also the friends list screen. It names the
// screens of the transitions and builds the quiz screens' morphs and the
// flying avatar's scaled-up command.
class AppScreenSet : public ScreenSet {
public:
    explicit AppScreenSet(AppScreen& screen);

    AppScreenView& views() { return screenViews; }
    AppScreenViewCtrls& ctrls() { return screenCtrls; }
    AppScreenStates& states() { return screenStates; }

    void* find(const std::type_info& type) override;
    std::vector<std::pair<ScreenView*, ScreenCtrl*>> namedScreens() override;
    ScreenState* newMorphState(const std::string& kind, ScreenView* view, ScreenCtrl* ctrl) override;
    Command* newScreensCommand(const std::string& step, AppScreen* screen) override;
    ScreenState& emptyState() override { return screenStates.emptyState; }
    ScreenState* ownState(const std::string& id) override;
    void initScreens() override;
    void clearScreens() override;
    void showTestModeScreen() override;

private:
    std::vector<ScreenState*> ownStates();

    struct Entry {
        const std::type_info* type;
        void* object;
    };
    AppScreen& root;
    AppScreenView screenViews;
    AppScreenViewCtrls screenCtrls;
    AppScreenStates screenStates;
    std::vector<Entry> entries;
};

}  // namespace zv
