/*
 * Keeps quiz logs on disk until the server has them, with the list file deciding which quizzes
 * count as stored. Assembling a send walks a copy of that list, loads each header, then the two
 * player logs the header points to, and packs them; a quiz that fails on the way leaves the list
 * at once. After a successful send its data comes back to removeSentQuizLogs. The lock spans one
 * list operation, not a whole walk, so the disk may change between two steps.
 */
#include "game/logs/QuizLogCtrl.h"

#include "core/config/Files.h"
#include "core/log/ZVLog.h"
#include "game/logs/PlayerQuizLog.h"
#include "game/logs/QuizLogFiles.h"
#include "game/logs/QuizLogRefusals.h"

#include <filesystem>
#include <mutex>
#include <system_error>

namespace zv {
namespace newclass {

namespace {

// Guards the list file and, while a quiz is removed, its files.
std::mutex logIdsFile;

// A failed delete is only logged, so the caller goes on to the remaining files and the list.
void removeFile(const std::string& name) {
    if (!Files::getInstance()->removeFile(name)) ZV_LOG("--- quiz log: cannot delete %s", name.c_str());
}

// A file holding another quiz's or player's log is no log of this one.
bool isLogOf(const PlayerQuizLog& log, const QuizLog& header, const std::string& userId) {
    return log.getQuizId() == header.getIdQuiz() && log.getPlayerId() == userId;
}

}  // namespace

QuizLogCtrl* QuizLogCtrl::getInstance() {
    static QuizLogCtrl instance;
    return &instance;
}

void QuizLogCtrl::getStoredQuizLogsIds(std::vector<std::string>& out) {
    std::lock_guard<std::mutex> guard(logIdsFile);
    for (const auto& entry : Files::getInstance()->readValueMapFromFile(quizlogfiles::kIdsFile))
        out.push_back(entry.first);
}

void QuizLogCtrl::addStoredQuizLogId(const std::string& quizId) {
    // The id becomes part of file names, so one that could lead out of the folder is stopped
    // before it is listed.
    if (!quizlogfiles::isSafeId(quizId)) {
        ZV_LOG("--- quiz log: quiz id %s may not name a file, not listed", quizId.c_str());
        return;
    }
    std::lock_guard<std::mutex> guard(logIdsFile);
    engine::ValueMap ids = Files::getInstance()->readValueMapFromFile(quizlogfiles::kIdsFile);
    if (ids.count(quizId)) return;
    ids[quizId] = engine::Value(quizId);
    if (!Files::getInstance()->writeValueMapToFile(ids, quizlogfiles::kIdsFile))
        ZV_LOG("--- quiz log: cannot write the list of stored quizzes");
}

// The refusal record is touched only after unlist has returned and released logIdsFile, so the two
// locks are not nested here.
void QuizLogCtrl::removeStoredQuizLog(const std::string& quizId) {
    if (unlist(quizId)) QuizLogRefusals::forget(quizId);
}

bool QuizLogCtrl::unlist(const std::string& quizId) {
    std::lock_guard<std::mutex> guard(logIdsFile);
    engine::ValueMap ids = Files::getInstance()->readValueMapFromFile(quizlogfiles::kIdsFile);
    if (!ids.erase(quizId)) return false;
    ZV_LOG("--- quiz log: removing quiz %s", quizId.c_str());
    QuizLog header;
    // The header has to be read before it is deleted, because only it tells the two user ids that
    // name the player files.
    if (header.loadFromDisk(quizId)) {
        for (const std::string& user : {header.getIdUserMy(), header.getIdUserOpponent()}) {
            if (quizlogfiles::isSafeId(user))
                removeFile(quizlogfiles::playerLogName(quizId, user));
            else
                ZV_LOG("--- quiz log: player id %s may not name a file, not deleted", user.c_str());
        }
    }
    // A listed id that may not name a file still leaves the list; just its header file is not
    // touched.
    if (quizlogfiles::isSafeId(quizId)) removeFile(quizlogfiles::headerName(quizId));
    // The list is written after the deletes. If the program stops in between, the quiz is still
    // listed, and the next assemble finds no header and removes it again.
    if (!Files::getInstance()->writeValueMapToFile(ids, quizlogfiles::kIdsFile))
        ZV_LOG("--- quiz log: cannot write the list of stored quizzes");
    return true;
}

void QuizLogCtrl::setAsideStoredQuizLog(const std::string& quizId) {
    if (moveAside(quizId)) QuizLogRefusals::forget(quizId);
}

bool QuizLogCtrl::moveAside(const std::string& quizId) {
    std::lock_guard<std::mutex> guard(logIdsFile);
    engine::ValueMap ids = Files::getInstance()->readValueMapFromFile(quizlogfiles::kIdsFile);
    if (!ids.erase(quizId)) return false;
    // The names are collected before any file moves, since the header must be read under its old
    // name.
    std::vector<std::string> names;
    if (quizlogfiles::isSafeId(quizId)) {
        QuizLog header;
        if (header.loadFromDisk(quizId)) {
            for (const std::string& user : {header.getIdUserMy(), header.getIdUserOpponent()})
                if (quizlogfiles::isSafeId(user)) names.push_back(quizlogfiles::playerLogName(quizId, user));
        }
        names.push_back(quizlogfiles::headerName(quizId));
    }
    const Files* files = Files::getInstance();
    for (const std::string& name : names) {
        std::error_code error;
        // A log that was never written is skipped quietly; an unreadable opponent log is one
        // reason for coming here.
        if (!std::filesystem::exists(files->getFullPath(name), error)) continue;
        // For quiz 7 the header "quiz-log-v2-7.json" becomes "refused-quiz-log-v2-7.json". The
        // error code form does not throw on a file system error, so one failed rename leaves the
        // other files and the unlisting to go on.
        std::filesystem::rename(files->getFullPath(name), files->getFullPath(quizlogfiles::kSetAsidePrefix + name),
                                error);
        if (error) ZV_LOG("--- quiz log: cannot set %s aside", name.c_str());
    }
    ZV_LOG("--- quiz log: quiz %s set aside, no longer sent", quizId.c_str());
    if (!Files::getInstance()->writeValueMapToFile(ids, quizlogfiles::kIdsFile))
        ZV_LOG("--- quiz log: cannot write the list of stored quizzes");
    return true;
}

void QuizLogCtrl::getStoredUnsentQuizLogs(std::vector<QuizLog>& headers) {
    std::vector<std::string> ids;
    getStoredQuizLogsIds(ids);
    // Slot i belongs to the i-th listed id, and an unreadable header still keeps its slot.
    headers.assign(ids.size(), QuizLog());
    for (size_t i = 0; i < ids.size(); ++i) headers[i].loadFromDisk(ids[i]);
}

void QuizLogCtrl::getStoredUnsentQuizLogs(ApiObject& data) { assemble(data, std::string()); }

void QuizLogCtrl::getStoredUnsentQuizLogsExceptInPlay(ApiObject& data) { assemble(data, quizInPlay_); }

// Holds no lock of its own, because the removals it calls take logIdsFile themselves and the mutex
// is not recursive. An empty leaveOut leaves out nothing.
void QuizLogCtrl::assemble(ApiObject& data, const std::string& leaveOut) {
    std::vector<std::string> ids;
    getStoredQuizLogsIds(ids);
    // Set before the loop, so that no stored quiz gives an empty array.
    data.setArray();
    for (const std::string& id : ids) {
        if (!leaveOut.empty() && id == leaveOut) continue;
        QuizLog header;
        if (!header.loadFromDisk(id)) {
            removeStoredQuizLog(id);
            continue;
        }
        PlayerQuizLog mine;
        // Loading is not enough: the ids inside the file must match the header too, or another
        // player's log could go out under this quiz.
        if (!mine.loadFromDisk(header.getIdQuiz(), header.getIdUserMy()) ||
            !isLogOf(mine, header, header.getIdUserMy())) {
            ZV_LOG("--- quiz log %s: no player log, dropped", id.c_str());
            removeStoredQuizLog(id);
            continue;
        }
        // Both logs are written at every question's start, so a quiz whose
        // player log is there and whose opponent log is not never gets one:
        // it can never be sent, and waiting would keep it listed for good.
        if (!header.hasOwnOpponentFile()) {
            ZV_LOG("--- quiz log %s: the opponent id \"%s\" is empty or the player's, no log to send for it; set aside",
                   id.c_str(), header.getIdUserOpponent().c_str());
            setAsideStoredQuizLog(id);
            continue;
        }
        PlayerQuizLog theirs;
        if (!theirs.loadFromDisk(header.getIdQuiz(), header.getIdUserOpponent()) ||
            !isLogOf(theirs, header, header.getIdUserOpponent())) {
            ZV_LOG("--- quiz log %s: no readable opponent log, set aside", id.c_str());
            setAsideStoredQuizLog(id);
            continue;
        }
        ApiObject entry;
        entry["idQuiz"] = header.getIdQuiz();
        entry["timeout"] = header.getTimeout();
        ApiObject myLog;
        mine.pack(myLog);
        ApiObject opponentsLog;
        theirs.pack(opponentsLog);
        entry["myLog"] = myLog;
        entry["opponentsLog"] = opponentsLog;
        data.pushBack(entry);
    }
}

// Data that is no array removes nothing, and an id that has left the list meanwhile is ignored by
// unlist.
void QuizLogCtrl::removeSentQuizLogs(const ApiObject& data) {
    for (int i = 0; i < data.size() && data.isArray(); ++i) {
        ApiObjectItem entry = data[i];
        if (entry.hasMemeber("idQuiz")) removeStoredQuizLog(entry["idQuiz"].getString());
    }
}

// Clearing the mark is all it takes, since the files are on disk already and
// getStoredUnsentQuizLogsExceptInPlay skips nothing but the marked quiz.
void QuizLogCtrl::leavePlay(const char* why) {
    if (quizInPlay_.empty()) return;
    ZV_LOG("--- quiz log %s: play ended (%s) without its result send, it goes out with the next flush",
           quizInPlay_.c_str(), why);
    quizInPlay_.clear();
}

void QuizLogCtrl::removeStoredUnsentQuizLogs() {
    std::vector<std::string> ids;
    getStoredQuizLogsIds(ids);
    // Walks a copy of the ids, as each removal locks and rewrites the list itself.
    for (const std::string& id : ids) removeStoredQuizLog(id);
}

}  // namespace newclass
}  // namespace zv
