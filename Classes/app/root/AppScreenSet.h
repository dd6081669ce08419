#pragma once

#include "screens/root/ScreenSet.h"

#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace zv {

class AppScreenView;
class AppScreenViewCtrls;

// The root screen's screen set over its views and controllers: one entry per
// member, views first, each in the order the members are declared; the
// play-a-friend controller is also the friends list screen. It names the
// screens of the transitions and builds the quiz screens' morphs and the
// flying avatar's scaled-up command.
class AppScreenSet : public ScreenSet {
public:
    AppScreenSet(AppScreenView& views, AppScreenViewCtrls& ctrls);

    void* find(const std::type_info& type) override;
    std::vector<std::pair<ScreenView*, ScreenCtrl*>> namedScreens() override;
    ScreenState* newMorphState(const std::string& kind, ScreenView* view, ScreenCtrl* ctrl) override;
    Command* newScreensCommand(const std::string& step, AppScreen* screen) override;

private:
    struct Entry {
        const std::type_info* type;
        void* object;
    };
    AppScreenView& screenViews;
    AppScreenViewCtrls& screenCtrls;
    std::vector<Entry> entries;
};

}  // namespace zv
