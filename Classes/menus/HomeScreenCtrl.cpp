/*
 * Works the home screen in both directions: taps and feed events go out to the stored listeners,
 * while player data, games and tips go in to the widgets. init() has to bind the view before
 * anything can be drawn, and the methods that draw do nothing on screen until the widgets exist.
 * The game records and the mode are kept regardless of the widgets. Listeners are read when an
 * event fires, so they can be set before or after init().
 */
#include "menus/HomeScreenCtrl.h"

#include "account/profile/Profile.h"
#include "account/tips/Tip.h"
#include "core/config/Config.h"
#include "game/games/GameModel.h"
#include "menus/HomeScreenView.h"
#include "menus/homefeed/OngoingGamesScrollView.h"
#include "ui/AvatarFrame.h"
#include "ui/CommonButton.h"
#include "ui/score/FlipScore.h"
#include "ui/text/LabelsTools.h"

#include "engine/actions/interval/FadeIn.h"
#include "engine/text/Label.h"

namespace zv {

// Marked as an array even with no elements, so an empty game list still has the type its readers
// expect.
ApiObject HomeScreenCtrl::emptyArray() {
    ApiObject array;
    array.setArray();
    return array;
}

GameModel HomeScreenCtrl::gameOf(const ApiObject& record) {
    GameModel game;
    game.setGameData(record);
    return game;
}

// The list is asked from the view on each call and not stored, so callers have to test the result
// each time.
OngoingGamesScrollView* HomeScreenCtrl::feed() const {
    return view && view->isInited() ? view->getGamesScrollView() : nullptr;
}

// Captures the member pointer instead of the callback, so one binding in init() also serves
// listeners set later, and an unset listener simply swallows the event. The result holds this, so
// the controller has to outlive the widget that keeps it.
Callback HomeScreenCtrl::forward(Callback HomeScreenCtrl::*listener) {
    return [this, listener](void* argument) {
        const Callback& call = this->*listener;
        if (call) call(argument);
    };
}

// --- binding -----------------------------------------------------------------------

void HomeScreenCtrl::init(ScreenView* screenView) {
    // A view of another type gives null here, and the drawing methods then skip their work.
    view = dynamic_cast<HomeScreenView*>(screenView);
    // Set before the view is tested, so each init() returns to mode 1. A caller that wants the
    // level-up mode has to call setMode() afterwards.
    mode = 1;
    if (!view || !view->isInited()) return;
    if (CommonButton* play = view->getPlayButton()) {
        play->setButtonDownListener([](engine::Ref*) {});
        play->setButtonUpListener([this](engine::Ref*) { mainButtonReleased(); });
    }
    if (CommonButton* friendButton = view->getPlayAFriendButton())
        friendButton->setButtonUpListener([this](engine::Ref*) {
            if (playWithFriendListener) playWithFriendListener(nullptr);
        });
    installFeedForwarders();
}

void HomeScreenCtrl::mainButtonReleased() {
    // Mode 1 picks play now and mode 2 level up; any other stored value, such as 5, gives null and
    // the tap ends without a call.
    const Callback* picked = mode == 1 ? &playNowListener : mode == 2 ? &levelUpListener : nullptr;
    // Comes before the check below, so it also happens when the mode has no listener.
    setLocked(false);
    if (!picked || !*picked) return;
    // A copy: the listener may replace itself while it runs.
    const Callback call = *picked;
    // Both buttons stay disabled while the listener runs, so a second tap cannot start another
    // game in the middle of it. Work the listener leaves pending is not covered.
    setEnabled(false);
    call(nullptr);
    setEnabled(true);
}

// Relies on init() having tested the view, and uses it directly.
void HomeScreenCtrl::installFeedForwarders() {
    OngoingGamesScrollView* list = view->getGamesScrollView();
    if (!list) return;
    list->setPlayAFriendListener([this](void*) {
        if (playWithFriendListener) playWithFriendListener(nullptr);
    });
    // With a listener set, ending the refresh is that listener's job, through
    // stopGamesRefreshing(). Without one nobody would end it, so the list is stopped at once.
    list->setRefreshListener([this, list](void*) {
        if (gamesRefreshListener) gamesRefreshListener(nullptr);
        else list->stopRefreshing();
    });
    list->setResponseAChallengeListener(forward(&HomeScreenCtrl::responseAChallengeListener));
    list->setDeclineAChallengeListener(forward(&HomeScreenCtrl::declineAChallengeListener));
    list->setResultsListener(forward(&HomeScreenCtrl::showGameResultsListener));
    list->setResultsDeclinedListener(forward(&HomeScreenCtrl::showDeclinedGameResultsListener));
    list->setNudgeListener(forward(&HomeScreenCtrl::nudgeAGameListener));
    list->setResponseNudgedListener(forward(&HomeScreenCtrl::responseNudgedListener));
    list->setDismissListener(forward(&HomeScreenCtrl::dismissAGameListener));
    // The same listener as the main button has in mode 2, but reached without the disabling that
    // mainButtonReleased() does around its call.
    list->setPlayLevelUpListener(forward(&HomeScreenCtrl::levelUpListener));
    list->setResendVerificationEmailListener(forward(&HomeScreenCtrl::resendVerificationEmailListener));
    list->setDismissTipListener(forward(&HomeScreenCtrl::dismissTipListener));
    list->setUpdateAppListener(forward(&HomeScreenCtrl::updateAppListener));
    list->setCategoryListener(forward(&HomeScreenCtrl::categoryListener));
    list->setDismissInvitationListener(forward(&HomeScreenCtrl::dismissInvitationListener));
    list->setStartNewGameListener(forward(&HomeScreenCtrl::startNewGameListener));
    list->setRemoveInvitationListener(forward(&HomeScreenCtrl::removeInvitationListener));
    list->setAcceptInvitationListener(forward(&HomeScreenCtrl::acceptInvitationListener));
    list->setDeclineInvitationListener(forward(&HomeScreenCtrl::declineInvitationListener));
}

void HomeScreenCtrl::setEnabled(bool enabled) {
    if (!view || !view->isInited()) return;
    if (CommonButton* play = view->getPlayButton()) play->setEnabled(enabled);
    if (CommonButton* friendButton = view->getPlayAFriendButton()) friendButton->setEnabled(enabled);
}

void HomeScreenCtrl::setMode(int value) {
    // Stored before the checks, so getMode() returns it even when the screen is not built or the
    // value has no button text.
    mode = value;
    if (value != 1 && value != 2) return;
    if (!view || !view->isInited()) return;
    if (CommonButton* play = view->getPlayButton()) play->setText(value == 2 ? "Try to Level Up!" : "Play Now!");
    // Mode 1 has to pass false here, or the level-up row of an earlier mode 2 would stay in the
    // feed.
    if (OngoingGamesScrollView* list = feed()) list->setDisplayTryLevelUp(value == 2);
}

// --- header ------------------------------------------------------------------------

void HomeScreenCtrl::showPlayer(const Profile& profile) {
    // The id and the count are recorded even when there are no widgets to show the profile in.
    shownPlayerId = profile.getId();
    ++showPlayerCount;
    showAvatar(profile.getAvatar());
    showLevel(profile.getLevelStr());
    showNickname(profile.getNickname());
    showTotalPoints(profile.getTotalPointsStr());
}

void HomeScreenCtrl::showNickname(const std::string& text) {
    if (!view || !view->isInited()) return;
    engine::Label* label = view->getNicknameLabel();
    AvatarFrame* frame = view->getAvatarFrame();
    // The same text returns before the fade is touched, so a fade already running for it goes on
    // undisturbed.
    if (!label || !frame || label->getString() == text) return;
    // Only an earlier fade: a transition may be moving the label in.
    constexpr int kFadeTag = 0x6e69636b;
    label->stopAllActionsByTag(kFadeTag);
    // Hidden before the text changes, so the new name appears only through the fade.
    label->setOpacity(0);
    // A frame 100 wide at avatar scale 0.5 allows 110 on screen. A label scaled by 0.5 is then
    // fitted to 220 of its own units.
    const float width = 2.2f * frame->getContentSize().width * view->getAvatarScale();
    // The label is scaled: fit in its own units.
    const float scale = label->getScale() > 0 ? label->getScale() : 1.0f;
    LabelsTools::fitLabel(*label, width / scale, text);
    engine::Action* fade = engine::FadeIn::create(Config::getInstance()->widgetFadeTime);
    // The tag is what lets the next call stop this fade and leave other actions alone.
    fade->setTag(kFadeTag);
    label->runAction(fade);
}

void HomeScreenCtrl::showAvatar(const std::string& path) {
    if (view && view->isInited() && view->getAvatarFrame()) view->getAvatarFrame()->showAvatar(path);
}

void HomeScreenCtrl::showLevel(const std::string& level) {
    if (!view || !view->isInited()) return;
    if (view->getAvatarFrame()) view->getAvatarFrame()->showLevel(level);
    // The level-up row of the feed names the level too, so it has to change together with the
    // avatar frame.
    if (OngoingGamesScrollView* list = feed()) list->setTryLevelUpLevel(level);
}

void HomeScreenCtrl::showTotalPoints(const std::string& points) {
    if (view && view->isInited() && view->getTotalPointsScore()) view->getTotalPointsScore()->flipValue(points);
}

void HomeScreenCtrl::setAvatar(const std::string& path) {
    if (view && view->isInited() && view->getAvatarFrame()) view->getAvatarFrame()->setAvatar(path);
}

void HomeScreenCtrl::setLevel(const std::string& level) {
    if (!view || !view->isInited()) return;
    if (view->getAvatarFrame()) view->getAvatarFrame()->setLevel(level);
    if (OngoingGamesScrollView* list = feed()) list->setTryLevelUpLevel(level);
}

void HomeScreenCtrl::setNickname(const std::string& text) {
    if (!view || !view->isInited()) return;
    engine::Label* label = view->getNicknameLabel();
    if (!label || label->getString() == text) return;
    // An earlier showNickname() may have left the label transparent. Unlike there, the text is not
    // fitted to a width.
    label->setOpacity(255);
    label->setString(text);
}

void HomeScreenCtrl::setTotalPoints(const std::string& points) {
    if (view && view->isInited() && view->getTotalPointsScore()) view->getTotalPointsScore()->setValue(points);
}

// --- feed --------------------------------------------------------------------------

void HomeScreenCtrl::setGames(const ApiObject& list) {
    // Starts from empty, so anything but an array clears both the records and the feed.
    games = emptyArray();
    std::vector<GameModel> models;
    if (list.isArray()) {
        for (int i = 0; i < list.size(); ++i) {
            games.pushBack(ApiObject(list[i]));
            models.push_back(gameOf(ApiObject(list[i])));
        }
    }
    if (OngoingGamesScrollView* f = feed()) f->setGames(models);
}

void HomeScreenCtrl::setGames(const std::vector<GameModel>& list) {
    games = emptyArray();
    // Stored as records whichever overload is used, so the lookups by "id" work the same on them.
    for (const GameModel& game : list) games.pushBack(game.getGameData());
    if (OngoingGamesScrollView* f = feed()) f->setGames(list);
}

void HomeScreenCtrl::setTips(const std::vector<Tip>& tips) {
    if (OngoingGamesScrollView* f = feed()) f->setTips(tips);
}

void HomeScreenCtrl::setGamesAndTips(const std::vector<GameModel>& list, const std::vector<Tip>& tips) {
    games = emptyArray();
    for (const GameModel& game : list) games.pushBack(game.getGameData());
    if (OngoingGamesScrollView* f = feed()) f->setGamesAndTips(list, tips);
}

void HomeScreenCtrl::updateGame(const ApiObject& game) {
    const std::string id = game["id"].getString();
    bool found = false;
    // Stops at the first match and replaces it in place, which keeps the order of the records. The
    // feed gets addGame() for a known and for a new game alike.
    for (int i = 0; i < games.size() && !found; ++i) {
        if (games[i]["id"].getString() == id) {
            games[i] = game;
            found = true;
        }
    }
    if (!found) games.pushBack(game);
    if (OngoingGamesScrollView* f = feed()) f->addGame(gameOf(game));
}

void HomeScreenCtrl::updateGame(const GameModel& game) {
    ApiObject record = game.getGameData();
    // The model's id has to be the same text as the "id" of its record, or the game would be
    // appended a second time.
    const std::string id = game.getId();
    bool found = false;
    for (int i = 0; i < games.size() && !found; ++i) {
        if (games[i]["id"].getString() == id) {
            games[i] = record;
            found = true;
        }
    }
    if (!found) games.pushBack(record);
    if (OngoingGamesScrollView* f = feed()) f->addGame(game);
}

void HomeScreenCtrl::refreshGame(const GameModel& game) {
    const std::string id = game.getId();
    // Unlike updateGame(), an unknown id is not appended, and the search goes on after a match, so
    // duplicates are replaced too.
    for (int i = 0; i < games.size(); ++i)
        if (games[i]["id"].getString() == id) games[i] = game.getGameData();
    if (OngoingGamesScrollView* f = feed()) f->refreshGame(game);
}

void HomeScreenCtrl::removeGame(const ApiObject& game) {
    const std::string id = game["id"].getString();
    // Runs from the end because erasing moves the later records down. With matches at 1 and 2, a
    // forward loop would erase 1, find the other match moved into 1, and step past it.
    for (int i = games.size() - 1; i >= 0; --i)
        if (games[i]["id"].getString() == id) games.erase(i);
    if (OngoingGamesScrollView* f = feed()) f->removeGame(gameOf(game));
}

void HomeScreenCtrl::removeGame(const GameModel& game) {
    ApiObject record;
    // The id is all that the matching needs, so the feed receives a model built from this one
    // field.
    record["id"] = game.getId();
    removeGame(record);
}

void HomeScreenCtrl::removeTip(const Tip& tip) {
    if (OngoingGamesScrollView* f = feed()) f->removeTip(tip);
}

void HomeScreenCtrl::stopGamesRefreshing() {
    if (OngoingGamesScrollView* f = feed()) f->stopRefreshing();
}

void HomeScreenCtrl::setDisplayEmailVerificationRequired(bool display) {
    if (OngoingGamesScrollView* f = feed()) f->setDisplayEmailVerificationRequired(display);
}

void HomeScreenCtrl::hideEmailVerificationRequired() {
    // Remembered even when there is no feed to hide the row in;
    // setDisplayEmailVerificationRequired() does not change it back.
    emailRowHidden = true;
    if (OngoingGamesScrollView* f = feed()) f->hideEmailVerificationRequired();
}

}  // namespace zv
