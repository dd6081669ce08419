#pragma once

#include "api/ApiObject.h"
#include "screens/framework/ScreenCtrl.h"

#include <string>
#include <vector>

namespace zv {

class GameModel;
class Profile;

// The controller of HomeScreenView. The feed's games are game records
// (ApiObject), matched by their "id" text; the feed keeps what it is given
// until its rows are built from it.
class HomeScreenCtrl : public ScreenCtrl {
public:
    void setEnabled(bool enabled) override;

    // Replaces the feed's games with a copy of the array.
    void setGames(const ApiObject& games);
    // The same from the games list: each game's record.
    void setGames(const std::vector<GameModel>& games);
    // Replaces the feed's game with the same id, else appends it.
    void updateGame(const ApiObject& game);
    // Removes the feed's games with that game's id.
    void removeGame(const ApiObject& game);
    // The e-mail verification row goes from the feed.
    void hideEmailVerificationRequired();
    // The header shows this profile.
    void showPlayer(const Profile& profile);

    const ApiObject& getGames() const { return games; }
    bool isEmailVerificationRowHidden() const { return emailRowHidden; }
    // The id of the profile last shown, and how many times one was.
    const std::string& getShownPlayerId() const { return shownPlayerId; }
    int getShowPlayerCount() const { return showPlayerCount; }

private:
    ApiObject games = emptyArray();
    bool emailRowHidden = false;
    std::string shownPlayerId;
    int showPlayerCount = 0;

    static ApiObject emptyArray();
};

}  // namespace zv
