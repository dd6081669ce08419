#pragma once

#include "menus/homefeed/OngoingGameScrollViewItemBase.h"

namespace engine {
class Label;
}

namespace zv {

class Link;

// The feed's row while there is no game with a friend: a message and a
// "Play a Friend Now!" link.
class OngoingGameScrollViewItemNoGames : public OngoingGameScrollViewItemBase {
public:
    static OngoingGameScrollViewItemNoGames* create();

    bool init() override;
    void setScrollView(ScrollView* view) override;
    void setEnable(bool enabled) override;
    // The link calls it with null, unless the list is busy.
    void setPlayAFriendListener(const Callback& listener);

    Link* getLink() const { return link; }

protected:
    OngoingGameScrollViewItemNoGames() = default;

private:
    engine::Label* message = nullptr;
    Link* link = nullptr;
};

}  // namespace zv
