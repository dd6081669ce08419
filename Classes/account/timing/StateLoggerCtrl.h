#pragma once

#include "core/json/ApiObject.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zv {

class Api;

// The timing log: app-loading and quiz-loading records in one document
// {"sid", "id", "appLoadingLogs", "quizLoadingLogs"}, mirrored in
// "state-logger.json" in the writable folder and sent whole to the server
// ("saveMixedTiming"). The file is read at the first use in a run. The
// document is logged only with its secrets masked. Main thread.
class StateLoggerCtrl {
public:
    static constexpr const char* kFileName = "state-logger.json";
    static constexpr const char* kEmptyDocument =
        "{\"sid\":\"\",\"id\":\"\",\"appLoadingLogs\":[],\"quizLoadingLogs\":[]}";

    // Works through `api`; the game gives the process-wide facade.
    explicit StateLoggerCtrl(Api& api);
    StateLoggerCtrl();

    // Reads the file (a missing, empty or damaged one reads as the empty
    // document) and takes the current session and player ids.
    void loadFromDisk();
    // Appends the record to its array by "type" and saves; a record of any
    // other type is stored nowhere.
    void saveLog(ApiObject& record);
    void sendLog(ApiObject& record);
    // Sends the document unless both arrays are empty. Its answer removes
    // the records that request carried; later ones wait for the next send.
    void sendLogs();
    // Empties both arrays and saves.
    void clear();
    void saveToDisk();
    // The player's profile id becomes the document's "id" (no save).
    void updateId();
    // Withdraws every quiz-loading record of that quiz id (no save).
    void removeQuizLoadingLog(const std::string& idQuiz);

    bool isLoaded() const { return loaded_; }
    // A copy of the document.
    ApiObject getDocument() const;

private:
    void ensureLoaded();
    // A document made before the session existed takes its id once there is one.
    void takeSid();
    void onSent(const std::vector<std::string>& appSent, const std::vector<std::string>& quizSent);
    std::string scrubbedText() const;

    Api& api_;
    std::mutex lock_;
    ApiObject document_;
    bool loaded_ = false;
    // Answers that come after this logger is gone find it expired.
    std::shared_ptr<StateLoggerCtrl*> self_;
};

}  // namespace zv
