#pragma once

#include "core/json/ApiObject.h"
#include "api/ImagesCache.h"
#include "core/flow/Callback.h"
#include "core/flow/PreloadTool.h"
#include "game/games/GameModelIFace.h"
#include "game/results/GameSingleResultModel.h"

#include <memory>
#include <string>

namespace zv {

class Api;
class AvatarModel;

// The single and level-up game: the matched opponents of the matching
// wheel, the quiz (from the server, the quiz stock or an asset file) with
// its pictures held decoded, and the result of the quiz log sent at the
// end. One instance serves every game of the run; each load replaces what
// the previous game left. Main thread only.
class GameSingleModel : public GameModelIFace {
public:
    // Published while the pictures of a downloaded quiz arrive.
    static constexpr const char* kProgressEvent = "matchingScreen.showPictures.usePictures.setProgress";
    static constexpr const char* kQuizIdEvent = "set.quiz.id";

    explicit GameSingleModel(Api& api);
    GameSingleModel();
    ~GameSingleModel() override;
    GameSingleModel(const GameSingleModel&) = delete;
    GameSingleModel& operator=(const GameSingleModel&) = delete;

    // Loads the matched opponents and their pictures ahead of need.
    void preloadMatchedOpponents();
    // `onReady` with null once the opponents and their pictures are in: at
    // once after a finished preload, else at the end of the running one or
    // of a load of its own. A failed load reports "Network.fail" instead.
    void loadMatchedOpponents(const Callback& onReady);
    void doLoadMatchedOpponents(const Callback& onOk, const Callback& onFail);
    // {"realMatch", "possibleMatches": one flat list}, every "image" a file
    // name in the writable folder.
    ApiObject& getOpponentData() { return opponent_; }
    ApiObject& getMatchedOpponentsData() { return matchedOpponents_; }
    int getOpponentRightPercent() const;

    // The three sources of a single game, and the level-up game. Each
    // publishes "set.quiz.id" and sets the question time before the
    // pictures load; `onLoaded` with null once they are cached.
    void load(const Callback& onLoaded);
    void loadLevelUp(const Callback& onLoaded, const Callback& onProgress);
    void loadQuizFromCache(const ApiObject& game, const Callback& onLoaded);
    // An asset file {"result": game reply}. A missing file, or one that does
    // not parse or has no "result" object, calls `onFailed` and keeps the
    // game as it was.
    void loadHardcodedQuiz(const std::string& fileName, const Callback& onLoaded, const Callback& onFailed);

    void processGame(const ApiObject& game, const Callback& onLoaded, const Callback& onProgress);
    void processCachedGame(const ApiObject& game, const Callback& onLoaded, const Callback& onProgress);
    void processHardcodedGame(const ApiObject& game, const Callback& onLoaded, const Callback& onProgress);

    ApiObject& getQuizData() { return quiz_; }
    const ApiObject& getGameData() const { return gameData_; }
    std::string getWinImage() const;
    std::string getLoseImage() const;
    int getLevelUpTryCount() const;
    // The quiz's "timeout" in milliseconds.
    float getTimeout() const;

    // Sends the stored quiz logs for the quiz and keeps the result and the
    // updated profile of the reply; `onSent` with null. Both are emptied
    // first. With nothing to send, or without a quiz id, `onFailed` follows
    // at once and nothing is sent. A reply is read as every sender of quiz
    // logs reads it (newclass::QuizLogSender): a refusal or a failed call
    // calls `onFailed` with null and keeps the logs.
    void sendQuizResult(const Callback& onSent, const Callback& onFailed);
    ApiObject& getUpdatedProfile() { return updatedProfile_; }
    GameSingleResultModel& getResultsData() { return result_; }

    // The game data becomes the parsed text (null when it does not parse).
    void set(const std::string& json);
    // Releases the quiz's pictures.
    void clearCache();
    // Stops the running picture download and releases what was cached.
    void cancelLoading();
    // The decoded pictures of the quiz, under their URLs.
    const newclass::ImagesCache& getImagesCache() const { return pictures_; }

private:
    enum class Pictures { Download, StockFiles, AssetFiles };

    void process(const ApiObject& game, const char* logFormat, Pictures source, const Callback& onLoaded,
                 const Callback& onProgress);
    void takeMatchedOpponents(const ApiObject& reply, const Callback& onOk, const Callback& onFail);
    void takeQuizResult(const ApiObject& reply);
    void loadGame(const char* method, const Callback& onLoaded, const Callback& onProgress);

    Api& api_;
    ApiObject gameData_;
    ApiObject quiz_;
    ApiObject opponent_;
    ApiObject matchedOpponents_;
    ApiObject updatedProfile_;
    GameSingleResultModel result_;
    PreloadTool opponentsPreload_;
    newclass::ImagesCache pictures_;
    std::shared_ptr<AvatarModel> avatars_;
    // Replies that arrive after this model is gone find it expired.
    std::shared_ptr<GameSingleModel*> self_;
};

}  // namespace zv
