#include "game/logs/QuizLogRefusals.h"

#include "core/config/Files.h"
#include "core/log/ZVLog.h"
#include "game/logs/QuizLogCtrl.h"

#include <cctype>
#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace zv {
namespace newclass {

namespace {

std::mutex refusalsFile;

// Quiz id to refusals in a row; what is no positive count is left out.
std::map<std::string, int> readCounts() {
    std::map<std::string, int> rows;
    const std::string text = Files::getInstance()->readStringFromFile(QuizLogRefusals::kFileName);
    if (text.empty()) return rows;
    ApiObject counts;
    counts.parseJSON(text);
    if (!counts.isObject()) {
        ZV_LOG("--- quiz log: %s does not parse, read as empty", QuizLogRefusals::kFileName);
        return rows;
    }
    for (const auto& member : counts.getData().GetObject())
        if (member.value.IsInt() && member.value.GetInt() > 0) rows[member.name.GetString()] = member.value.GetInt();
    return rows;
}

void writeCounts(const std::map<std::string, int>& rows) {
    ApiObject counts;
    for (const auto& [id, refused] : rows) counts[id] = refused;
    if (!Files::getInstance()->writeStringToFile(counts.getJSONString(), QuizLogRefusals::kFileName))
        ZV_LOG("--- quiz log: cannot write %s", QuizLogRefusals::kFileName);
}

std::vector<std::string> quizzesOf(const ApiObject& data) {
    std::vector<std::string> ids;
    if (!data.isArray()) return ids;
    for (int i = 0; i < data.size(); ++i)
        if (data[i].isKeySet("idQuiz")) ids.push_back(data[i]["idQuiz"].getString());
    return ids;
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// True when `text` names the quiz: "quiz" (or "idQuiz"), up to three
// characters that are neither letters nor digits, then the id as a whole
// word.
bool names(const std::string& text, const std::string& id) {
    if (id.empty()) return false;
    const std::string haystack = lower(text);
    const std::string needle = lower(id);
    for (size_t at = haystack.find("quiz"); at != std::string::npos; at = haystack.find("quiz", at + 1)) {
        size_t p = at + 4;
        for (int gap = 0; gap < 3 && p < haystack.size() && !std::isalnum(static_cast<unsigned char>(haystack[p]));
             ++gap)
            ++p;
        if (haystack.compare(p, needle.size(), needle) != 0) continue;
        const size_t end = p + needle.size();
        if (end == haystack.size() || !std::isalnum(static_cast<unsigned char>(haystack[end]))) return true;
    }
    return false;
}

// The text a refusal explains itself with.
std::string reasonOf(const ApiObject& reply) {
    if (reply.isObject() && reply.isKeySet("fault")) return reply["fault"].getJSONString();
    return reply.getJSONString();
}

}  // namespace

bool QuizLogRefusals::isTaken(const ApiObject& result) {
    if (!result.isObject()) return false;
    if (!result.isKeySet("code")) return true;
    return result["code"].getData().IsInt() && result["code"].getInt() == 1;
}

bool QuizLogRefusals::isFault(const ApiObject& reply) { return reply.isObject() && reply.isKeySet("fault"); }

void QuizLogRefusals::noteRefused(const ApiObject& data, const ApiObject& reply) {
    const std::vector<std::string> sent = quizzesOf(data);
    if (sent.empty()) return;
    const std::string reason = reasonOf(reply);
    std::set<std::string> charged;
    for (const std::string& id : sent)
        if (names(reason, id)) charged.insert(id);
    // A send of one quiz can only have been refused for that quiz.
    if (charged.empty() && sent.size() == 1) charged.insert(sent.front());
    if (charged.empty()) {
        ZV_LOG("--- quiz logs refused by the server without naming one of the %zu sent, none is charged: %s",
               sent.size(), reason.c_str());
        return;
    }
    std::vector<std::string> setAside;
    {
        std::lock_guard<std::mutex> guard(refusalsFile);
        std::map<std::string, int> rows = readCounts();
        for (const std::string& id : sent) {
            if (!charged.count(id)) {
                rows.erase(id);
                continue;
            }
            const int refused = ++rows[id];
            ZV_LOG("--- quiz log %s refused by the server (%d in a row): %s", id.c_str(), refused, reason.c_str());
            if (refused >= kLimit) {
                rows.erase(id);
                setAside.push_back(id);
            }
        }
        writeCounts(rows);
    }
    for (const std::string& id : setAside) {
        ZV_LOG("--- quiz log %s refused %d times in a row: set aside, the others go on", id.c_str(), kLimit);
        QuizLogCtrl::getInstance()->setAsideStoredQuizLog(id);
    }
}

void QuizLogRefusals::noteAccepted(const ApiObject& data) {
    const std::vector<std::string> sent = quizzesOf(data);
    if (sent.empty()) return;
    std::lock_guard<std::mutex> guard(refusalsFile);
    std::map<std::string, int> rows = readCounts();
    size_t erased = 0;
    for (const std::string& id : sent) erased += rows.erase(id);
    if (erased) writeCounts(rows);
}

void QuizLogRefusals::forget(const std::string& quizId) {
    std::lock_guard<std::mutex> guard(refusalsFile);
    std::map<std::string, int> rows = readCounts();
    if (rows.erase(quizId)) writeCounts(rows);
}

int QuizLogRefusals::count(const std::string& quizId) {
    std::lock_guard<std::mutex> guard(refusalsFile);
    const std::map<std::string, int> rows = readCounts();
    const auto found = rows.find(quizId);
    return found == rows.end() ? 0 : found->second;
}

}  // namespace newclass
}  // namespace zv
