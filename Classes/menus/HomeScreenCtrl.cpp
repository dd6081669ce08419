#include "menus/HomeScreenCtrl.h"

#include "account/profile/Profile.h"
#include "game/games/GameModel.h"

namespace zv {

void HomeScreenCtrl::setEnabled(bool) {}

ApiObject HomeScreenCtrl::emptyArray() {
    ApiObject array;
    array.setArray();
    return array;
}

void HomeScreenCtrl::setGames(const ApiObject& list) {
    games = emptyArray();
    if (!list.isArray()) return;
    for (int i = 0; i < list.size(); ++i) games.pushBack(ApiObject(list[i]));
}

void HomeScreenCtrl::setGames(const std::vector<GameModel>& list) {
    games = emptyArray();
    for (const GameModel& game : list) games.pushBack(game.getGameData());
}

void HomeScreenCtrl::updateGame(const ApiObject& game) {
    const std::string id = game["id"].getString();
    for (int i = 0; i < games.size(); ++i) {
        if (games[i]["id"].getString() == id) {
            games[i] = game;
            return;
        }
    }
    games.pushBack(game);
}

void HomeScreenCtrl::removeGame(const ApiObject& game) {
    const std::string id = game["id"].getString();
    for (int i = games.size() - 1; i >= 0; --i)
        if (games[i]["id"].getString() == id) games.erase(i);
}

void HomeScreenCtrl::hideEmailVerificationRequired() { emailRowHidden = true; }

void HomeScreenCtrl::showPlayer(const Profile& profile) {
    shownPlayerId = profile.getId();
    ++showPlayerCount;
}

}  // namespace zv
