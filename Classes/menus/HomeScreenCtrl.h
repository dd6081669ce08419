#pragma once

#include "core/json/ApiObject.h"
#include "core/flow/Callback.h"
#include "screens/framework/ScreenCtrl.h"

#include <string>
#include <vector>

namespace zv {

class GameModel;
class HomeScreenView;
class Profile;
class Tip;

// The controller of HomeScreenView: binds the buttons and the feed to the
// listeners and fills the screen. It also keeps the game records it was
// last given (matched by their "id" text), so callers that change games
// while home is built or not see the same list.
class HomeScreenCtrl : public ScreenCtrl {
public:
    void init(ScreenView* view) override;
    void setEnabled(bool enabled) override;

    // 1 plays now, 2 tries to level up; other values are only stored.
    void setMode(int mode);
    int getMode() const { return mode; }

    void setPlayNowListener(const Callback& l) { playNowListener = l; }
    void setLevelUpListener(const Callback& l) { levelUpListener = l; }
    void setPlayWithFriendListener(const Callback& l) { playWithFriendListener = l; }
    void setGamesRefreshListener(const Callback& l) { gamesRefreshListener = l; }
    void setResponseAChallengeListener(const Callback& l) { responseAChallengeListener = l; }
    void setDeclineAChallengeListener(const Callback& l) { declineAChallengeListener = l; }
    void setResponseNudgedListener(const Callback& l) { responseNudgedListener = l; }
    void setShowGameResultsListener(const Callback& l) { showGameResultsListener = l; }
    void setShowDeclinedGameResultsListener(const Callback& l) { showDeclinedGameResultsListener = l; }
    void setNudgeAGameListener(const Callback& l) { nudgeAGameListener = l; }
    void setDismissAGameListener(const Callback& l) { dismissAGameListener = l; }
    void setResendVerificationEmailListener(const Callback& l) { resendVerificationEmailListener = l; }
    void setDismissTipListener(const Callback& l) { dismissTipListener = l; }
    void setUpdateAppListener(const Callback& l) { updateAppListener = l; }
    void setCategoryListener(const Callback& l) { categoryListener = l; }
    void setDismissInvitationListener(const Callback& l) { dismissInvitationListener = l; }
    void setStartNewGameListener(const Callback& l) { startNewGameListener = l; }
    void setRemoveInvitationListener(const Callback& l) { removeInvitationListener = l; }
    void setAcceptInvitationListener(const Callback& l) { acceptInvitationListener = l; }
    void setDeclineInvitationListener(const Callback& l) { declineInvitationListener = l; }

    // The header: avatar, level, nickname and total points, animated.
    void showPlayer(const Profile& profile);
    // Fades the nickname in, fitted beside the avatar; the text shown
    // already changes nothing.
    void showNickname(const std::string& text);
    void showAvatar(const std::string& path);
    void showLevel(const std::string& level);
    void showTotalPoints(const std::string& points);
    // The same at once.
    void setAvatar(const std::string& path);
    void setLevel(const std::string& level);
    void setNickname(const std::string& text);
    void setTotalPoints(const std::string& points);

    // The feed's games: records or game models.
    void setGames(const ApiObject& games);
    void setGames(const std::vector<GameModel>& games);
    void setTips(const std::vector<Tip>& tips);
    void setGamesAndTips(const std::vector<GameModel>& games, const std::vector<Tip>& tips);
    // Replaces the feed's game with the same id, else appends it.
    void updateGame(const ApiObject& game);
    void updateGame(const GameModel& game);
    void refreshGame(const GameModel& game);
    // Removes the feed's games with that game's id.
    void removeGame(const ApiObject& game);
    void removeGame(const GameModel& game);
    void removeTip(const Tip& tip);
    void stopGamesRefreshing();
    void setDisplayEmailVerificationRequired(bool display);
    // The e-mail verification row goes from the feed.
    void hideEmailVerificationRequired();

    HomeScreenView* getView() const { return view; }
    const ApiObject& getGames() const { return games; }
    bool isEmailVerificationRowHidden() const { return emailRowHidden; }
    // The id of the profile last shown, and how many times one was.
    const std::string& getShownPlayerId() const { return shownPlayerId; }
    int getShowPlayerCount() const { return showPlayerCount; }

private:
    static ApiObject emptyArray();
    static GameModel gameOf(const ApiObject& record);
    // The feed while the screen's widgets exist, else null.
    class OngoingGamesScrollView* feed() const;
    void installFeedForwarders();
    void mainButtonReleased();
    // Calls the listener the member points at, as it is when called.
    Callback forward(Callback HomeScreenCtrl::*listener);

    int mode = 1;
    HomeScreenView* view = nullptr;
    Callback playNowListener, levelUpListener, playWithFriendListener, gamesRefreshListener,
        responseAChallengeListener, declineAChallengeListener, responseNudgedListener, showGameResultsListener,
        showDeclinedGameResultsListener, nudgeAGameListener, dismissAGameListener, resendVerificationEmailListener,
        dismissTipListener, updateAppListener, categoryListener, dismissInvitationListener, startNewGameListener,
        removeInvitationListener, acceptInvitationListener, declineInvitationListener;

    ApiObject games = emptyArray();
    bool emailRowHidden = false;
    std::string shownPlayerId;
    int showPlayerCount = 0;
};

}  // namespace zv
