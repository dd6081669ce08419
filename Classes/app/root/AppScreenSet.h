#pragma once

#include "screens/root/ScreenSet.h"

#include <typeinfo>
#include <vector>

namespace zv {

class AppScreenView;
class AppScreenViewCtrls;

// The root screen's screen set over its views and controllers: one entry per
// member, views first, each in the order the members are declared; the
// play-a-friend controller is also the friends list screen.
class AppScreenSet : public ScreenSet {
public:
    AppScreenSet(AppScreenView& views, AppScreenViewCtrls& ctrls);

    void* find(const std::type_info& type) override;

private:
    struct Entry {
        const std::type_info* type;
        void* object;
    };
    std::vector<Entry> entries;
};

}  // namespace zv
