#pragma once

#include "account/friends/FriendModel.h"
#include "core/json/ApiObject.h"
#include "api/ImagesCache.h"
#include "core/flow/Callback.h"
#include "game/games/GameModelIFace.h"
#include "game/results/GameWithFriendResultModel.h"

#include <memory>
#include <string>
#include <vector>

namespace zv {

class Api;

// One game with a friend: the record as the server lists it, the state made
// from its "stage", the friend, the data of the round being played with its
// pictures, and the game's results.
//
// A value type. A copy shares the record, the friend, the round data and the
// results (ApiObject handles) and holds the pictures cached so far, but no
// running picture load and no pending server reply: those stay with the
// model copied. A move hands everything over, a running load and pending
// replies included; nothing reaches the moved-from model afterwards.
// Assignment from a copy takes deep copies of the documents. Main thread
// only.
class GameModel : public GameModelIFace {
public:
    enum State : int {
        Unknown = 0,
        Challenged = 1,
        Results = 2,
        Wait = 3,
        WaitAWhile = 4,
        // Set by startNew while the game is being created; no stage names it.
        Creating = 5,
        Nudged = 6,
        WaitTimeout = 7,
        PlayTimeout = 8,
        FriendAwaitingResponse = 9,
        FriendAccept = 10,
        FriendDidNoAcceptInvitation = 11,
        FriendAcceptedInvitation = 12,
    };

    // Exact, case-sensitive; any other text, "" included, is Unknown.
    static State stageToState(const std::string& stage);
    // The pictures of a round, in loading order: each question's
    // "questionImage" then "answerImage", then "winImage" and "loseImage";
    // empty ones and GIFs, which no round shows, left out.
    static std::vector<std::string> roundPictures(const ApiObject& roundData);

    GameModel();
    // The server calls go through `api` instead of the process-wide facade.
    explicit GameModel(Api& api);
    GameModel(const GameModel& other);
    GameModel(GameModel&& other) noexcept;
    GameModel& operator=(const GameModel& other);
    GameModel& operator=(GameModel&& other) noexcept;
    ~GameModel() override;

    // Keeps a deep copy of the record; the friend and the state follow it.
    State setGameData(const ApiObject& record);
    // Shares the record's document.
    ApiObject getGameData() const { return record_; }
    State getState() const { return state_; }
    void setState(State state) { state_ = state; }
    const FriendModel& getOpponent() const { return opponent_; }
    // A deep copy of the record's "friend".
    ApiObject getFriendData() const;
    std::string getId() const;
    std::string getText() const;
    int getRoundNum() const;
    bool isDeclined() const;

    // Rounds. The callbacks get null, a progress callback a pointer to the
    // int percentage of pictures decoded. A failed call reaches only the
    // server layer's fail listener; a failed picture only "Network.fail".
    //
    // State Creating at once; "startNewGame" against that friend.
    void startNew(const std::string& friendId, const Callback& onLoaded, const Callback& onProgress);
    // "getGameQuiz" of this game.
    void loadNextQuiz(const Callback& onLoaded, const Callback& onProgress);
    // Keeps the round data, publishes "set.quiz.id", sets the question time
    // and caches the round's pictures; onLoaded once all are in (at once
    // when the round has none).
    void processGameRoundData(const ApiObject& reply, const Callback& onLoaded, const Callback& onProgress);
    // Shares the round data's document.
    ApiObject getGameRoundData() const { return roundData_; }
    // Deep copies.
    ApiObject getQuizData() const;
    ApiObject getOpponentAnswersData() const;
    // Milliseconds, as the server gave them.
    float getTimeout() const;
    bool isWithoutPowerUps() const;
    void clear();

    // "getGameResults"; fills the results, then onLoaded. A failure calls
    // onFailed.
    void loadGameResults(const Callback& onLoaded, const Callback& onFailed);
    const GameWithFriendResultModel& getResultsData() const { return result_; }
    // Sends the stored quiz logs with this round's quiz id; onFailed at once
    // when there is none or the round has no quiz id. Only the logs that
    // went out are removed, after a reply newclass::QuizLogSender takes; a
    // refusal or a failed call calls onFailed with null and keeps them.
    // Either way the quiz in play is cleared when the send has ended.
    void sendQuizResult(const Callback& onSent, const Callback& onFailed);

    // The removal is recorded in the feed removal log before the call and
    // erased on its reply; onDone (may be empty) follows.
    void decline(const Callback& onDone);
    void dismiss(const Callback& onDone);
    void nudge(const Callback& onDone);

    // Releases the round's pictures.
    void clearCache();
    // Stops the running picture load (neither callback follows), then
    // releases the pictures.
    void cancelLoading();
    const newclass::ImagesCache& getPicturesCache() const { return pictures(); }

private:
    Api& api() const;
    newclass::ImagesCache& pictures() const;
    // What pending replies reach; repointed by a move.
    std::weak_ptr<GameModel*> anchor();
    std::string recordText(const char* key) const;
    void removeFromFeed(const char* method, const char* event, const Callback& onDone);

    State state_ = Unknown;
    FriendModel opponent_;
    ApiObject record_;
    ApiObject roundData_;
    GameWithFriendResultModel result_;
    // Lives apart so that a load under way keeps its address through moves.
    mutable std::unique_ptr<newclass::ImagesCache> pictures_;
    std::shared_ptr<GameModel*> anchor_;
    Api* api_ = nullptr;
};

}  // namespace zv
