#pragma once

#include "account/tips/Tip.h"
#include "core/flow/Callback.h"
#include "game/games/GameModel.h"
#include "menus/homefeed/FeedItem.h"
#include "ui/scroll/TableViewDelegate.h"

#include "engine/scene/Node.h"

#include <string>
#include <vector>

namespace zv {

class TableScrollView;
class TableScrollViewItem;

// The home feed: the list's refresh row, an optional e-mail row and
// level-up row, one row per tip and one per game with a friend (or a
// no-games row). Keeps its own copies of games and tips, builds each row
// when the list first shows it and forwards every button to a listener.
class OngoingGamesScrollView : public engine::Node, public TableViewDelegate {
public:
    static OngoingGamesScrollView* create();
    ~OngoingGamesScrollView() override;

    bool init() override;
    void setSize(const engine::Size& size);

    void setGames(const std::vector<GameModel>& games);
    void setTips(const std::vector<Tip>& tips);
    void setGamesAndTips(const std::vector<GameModel>& games, const std::vector<Tip>& tips);
    // Replaces the game with the same id, else appends it.
    void addGame(const GameModel& game);
    void refreshGame(const GameModel& game);
    void removeGame(const GameModel& game);
    void removeTip(const Tip& tip);
    // Read at the next rebuild.
    void setDisplayTryLevelUp(bool display);
    void setTryLevelUpLevel(const std::string& level);
    void setDisplayEmailVerificationRequired(bool display);
    // Removes the e-mail row at once.
    void hideEmailVerificationRequired();
    void createAllItems();

    void setRefreshListener(const Callback& listener);
    void stopRefreshing();

    void setPlayAFriendListener(const Callback& l) { playAFriendListener = l; }
    void setResponseAChallengeListener(const Callback& l) { responseAChallengeListener = l; }
    void setDeclineAChallengeListener(const Callback& l) { declineAChallengeListener = l; }
    void setStartNextRoundListener(const Callback& l) { startNextRoundListener = l; }
    void setResponseNudgedListener(const Callback& l) { responseNudgedListener = l; }
    void setResultsListener(const Callback& l) { resultsListener = l; }
    void setResultsDeclinedListener(const Callback& l) { resultsDeclinedListener = l; }
    void setNudgeListener(const Callback& l) { nudgeListener = l; }
    void setDismissListener(const Callback& l) { dismissListener = l; }
    void setPlayLevelUpListener(const Callback& l) { playLevelUpListener = l; }
    void setResendVerificationEmailListener(const Callback& l) { resendVerificationEmailListener = l; }
    void setDismissTipListener(const Callback& l) { dismissTipListener = l; }
    void setCategoryListener(const Callback& l) { categoryListener = l; }
    void setUpdateAppListener(const Callback& l) { updateAppListener = l; }
    void setDismissInvitationListener(const Callback& l) { dismissInvitationListener = l; }
    void setStartNewGameListener(const Callback& l) { startNewGameListener = l; }
    void setRemoveInvitationListener(const Callback& l) { removeInvitationListener = l; }
    void setAcceptInvitationListener(const Callback& l) { acceptInvitationListener = l; }
    void setDeclineInvitationListener(const Callback& l) { declineInvitationListener = l; }

    void tableCellTouched(TableView* table, TableViewCell* cell) override;

    const std::vector<FeedItem>& getItems() const { return items; }
    const std::vector<GameModel>& getGames() const { return games; }
    const std::vector<Tip>& getTips() const { return tips; }
    TableScrollView* getTableScrollView() const { return tableScrollView; }
    // The row of entry `position`, built when not yet; null past the end.
    TableScrollViewItem* createItem(int position);
    const FeedItem* getItem(FeedType type) const;
    int itemIndexByType(FeedType type) const;

    static bool isKnownGameState(const GameModel& game);
    static bool isKnownTip(const Tip& tip);

protected:
    OngoingGamesScrollView() = default;

private:
    TableScrollViewItem* createItem(const GameModel& game);
    TableScrollViewItem* createTipItem(const Tip& tip);
    // Calls the listener the member points at, as it is when called.
    Callback forward(Callback OngoingGamesScrollView::*listener);
    void releaseRow(FeedItem& item);
    // The entry of that kind and index goes with its row; the badge follows.
    void removeEntry(FeedType type, int index);
    int findGame(const std::string& id) const;
    void updateBadge() const;
    void reloadKeepingOffset();

    bool needsUpdate = false;
    std::vector<FeedItem> items;
    std::vector<GameModel> games;
    std::vector<Tip> tips;
    TableScrollView* tableScrollView = nullptr;
    engine::Size defaultItemSize;
    bool displayTryLevelUp = false;
    bool displayEmailVerificationRequired = false;
    std::string tryLevelUpLevel;

    Callback playAFriendListener, responseAChallengeListener, declineAChallengeListener, startNextRoundListener,
        responseNudgedListener, resultsListener, resultsDeclinedListener, nudgeListener, dismissListener,
        playLevelUpListener, resendVerificationEmailListener, dismissTipListener, categoryListener, updateAppListener,
        dismissInvitationListener, startNewGameListener, removeInvitationListener, acceptInvitationListener,
        declineInvitationListener;
};

}  // namespace zv
