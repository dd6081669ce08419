#pragma once

#include "account/friends/FriendModel.h"
#include "core/flow/Callback.h"

#include "engine/scene/Node.h"

#include <vector>

namespace zv {

class TableScrollView;
class TableScrollViewItem;

// The friends list of the play-a-friend screen: one row per record, its kind
// chosen by "status" (accepted friend, invitation sent, invitation
// received), built when the list first shows it. Rows only report taps to
// the listeners set here, each with a pointer to the row's own copy of the
// record. Pulling the list down starts a refresh the owner ends.
class FriendsScrollView : public engine::Node {
public:
    static FriendsScrollView* create();
    ~FriendsScrollView() override;

    bool init() override;
    void setSize(const engine::Size& size);
    void setFriends(const std::vector<FriendModel>& list);
    // Drops the first record with F's id and its row, keeping the offset.
    void removeFriend(const FriendModel& record);
    void stopRefreshing();
    void setRefreshListener(const Callback& listener);
    void setStartNewGameListener(const Callback& l) { startNewGameListener = l; }
    void setWithdrawListener(const Callback& l) { withdrawListener = l; }
    void setAcceptListener(const Callback& l) { acceptListener = l; }
    void setDeclineListener(const Callback& l) { declineListener = l; }
    void redraw();
    TableScrollViewItem* createItem(int index);

    const std::vector<FriendModel>& getFriends() const { return friends; }
    // The built row of record `index`, or null.
    TableScrollViewItem* getItem(int index) const;
    TableScrollView* getTableScrollView() const { return tableScrollView; }
    const engine::Size& getDefaultItemSize() const { return defaultItemSize; }

protected:
    FriendsScrollView() = default;

private:
    // A row listener: the list's listener as it is when called.
    Callback forward(Callback FriendsScrollView::*listener);
    void releaseRows();

    bool needsUpdate = false;
    std::vector<FriendModel> friends;
    std::vector<TableScrollViewItem*> items;
    TableScrollView* tableScrollView = nullptr;
    engine::Size defaultItemSize;
    Callback startNewGameListener, withdrawListener, acceptListener, declineListener;
};

}  // namespace zv
