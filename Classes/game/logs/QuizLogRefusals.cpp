/*
 * Tracks refused sends in a small JSON file and uses it to narrow later ones. Before a send,
 * oneAtATime may cut the data down to one quiz; afterwards noteRefused or noteAccepted gets the
 * data that was sent and updates the record. Each operation reads the whole file and writes it
 * back if needed under one lock, so nothing is cached between calls. Quizzes that reach the limit
 * are handed to QuizLogCtrl, which calls back into forget.
 */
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

// Not recursive: setAsideStoredQuizLog ends in forget, which locks it again, so it must be free
// before that call.
std::mutex refusalsFile;

// The member of the file that lists the suspects.
constexpr const char* kSuspectsKey = "oneAtATime";

struct Record {
    // Quiz id to refusals in a row; what is no positive count is left out.
    std::map<std::string, int> rows;
    // The quizzes of a send of several that was refused without naming one.
    std::set<std::string> suspects;
};

// Callers hold refusalsFile from this read to their write, or a change made in between would be
// lost.
Record readRecord() {
    Record record;
    const std::string text = Files::getInstance()->readStringFromFile(QuizLogRefusals::kFileName);
    if (text.empty()) return record;
    ApiObject counts;
    counts.parseJSON(text);
    if (!counts.isObject()) {
        ZV_LOG("--- quiz log: %s does not parse, read as empty", QuizLogRefusals::kFileName);
        return record;
    }
    for (const auto& member : counts.getData().GetObject()) {
        const std::string name(member.name.GetString(), member.name.GetStringLength());
        if (name == kSuspectsKey && member.value.IsArray()) {
            for (const auto& id : member.value.GetArray())
                if (id.IsString()) record.suspects.insert(std::string(id.GetString(), id.GetStringLength()));
        } else if (member.value.IsInt() && member.value.GetInt() > 0) {
            record.rows[name] = member.value.GetInt();
        }
    }
    return record;
}

void writeRecord(const Record& record) {
    ApiObject counts;
    for (const auto& [id, refused] : record.rows) counts[id] = refused;
    if (!record.suspects.empty()) {
        ApiObject suspects;
        suspects.setArray();
        for (const std::string& id : record.suspects) suspects.pushBack(id);
        counts[kSuspectsKey] = suspects;
    }
    if (!Files::getInstance()->writeStringToFile(counts.getJSONString(), QuizLogRefusals::kFileName))
        ZV_LOG("--- quiz log: cannot write %s", QuizLogRefusals::kFileName);
}

// Entries without "idQuiz" are skipped, so a position in the result need not be the position in
// `data`.
std::vector<std::string> quizzesOf(const ApiObject& data) {
    std::vector<std::string> ids;
    if (!data.isArray()) return ids;
    for (int i = 0; i < data.size(); ++i)
        if (data[i].isKeySet("idQuiz")) ids.push_back(data[i]["idQuiz"].getString());
    return ids;
}

std::string lower(std::string text) {
    // The cast to unsigned char matters, as std::tolower is undefined for negative char values.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// True when `text` names the quiz: "quiz" (or "idQuiz"), up to three
// characters that are neither letters nor digits, then the id as a whole
// word.
bool names(const std::string& text, const std::string& id) {
    // An empty id would match after any "quiz", so it names nothing.
    if (id.empty()) return false;
    const std::string haystack = lower(text);
    const std::string needle = lower(id);
    // For "Quiz #12 expired" the space and "#" are skipped and id "12" matches up to the space. Id
    // "1" does not, because a "2" follows it. A failed match goes on to the next "quiz" in the
    // text.
    for (size_t at = haystack.find("quiz"); at != std::string::npos; at = haystack.find("quiz", at + 1)) {
        size_t p = at + 4;
        for (int gap = 0; gap < 3 && p < haystack.size() && !std::isalnum(static_cast<unsigned char>(haystack[p]));
             ++gap)
            ++p;
        // p is at most the text's length, where compare is still valid and simply finds no match.
        if (haystack.compare(p, needle.size(), needle) != 0) continue;
        const size_t end = p + needle.size();
        if (end == haystack.size() || !std::isalnum(static_cast<unsigned char>(haystack[end]))) return true;
    }
    return false;
}

// The text a refusal explains itself with.
std::string reasonOf(const ApiObject& reply) {
    // With a fault present only that part is searched for quiz names, not the rest of the reply.
    if (reply.isObject() && reply.isKeySet("fault")) return reply["fault"].getJSONString();
    return reply.getJSONString();
}

}  // namespace

bool QuizLogRefusals::isTaken(const ApiObject& result) {
    if (!result.isObject()) return false;
    if (!result.isKeySet("code")) return true;
    // The type is checked before the value, so a "code" holding the text "1" does not count as
    // taken.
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
    // Filled under the lock, worked off after it is released.
    std::vector<std::string> setAside;
    {
        std::lock_guard<std::mutex> guard(refusalsFile);
        Record record = readRecord();
        if (charged.empty()) {
            ZV_LOG("--- quiz logs refused by the server without naming one of the %zu sent, none is charged; "
                   "they go out one at a time: %s",
                   sent.size(), reason.c_str());
            // Existing rows stay as they are here, since this refusal says nothing about a single
            // quiz.
            record.suspects.insert(sent.begin(), sent.end());
            writeRecord(record);
            return;
        }
        for (const std::string& id : sent) {
            if (!charged.count(id)) {
                // Only the row ends; a quiz that was a suspect stays one until it is accepted, set
                // aside or forgotten.
                record.rows.erase(id);
                continue;
            }
            // A missing row starts at 0, so a first refusal gives 1. With kLimit 3, the counts 1
            // and 2 are stored and the third refusal sets the quiz aside.
            const int refused = ++record.rows[id];
            ZV_LOG("--- quiz log %s refused by the server (%d in a row): %s", id.c_str(), refused, reason.c_str());
            if (refused >= kLimit) {
                // Erased here as well, because setAsideStoredQuizLog calls forget only for a quiz
                // that was still listed.
                record.rows.erase(id);
                record.suspects.erase(id);
                setAside.push_back(id);
            }
        }
        writeRecord(record);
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
    Record record = readRecord();
    size_t erased = 0;
    for (const std::string& id : sent) erased += record.rows.erase(id) + record.suspects.erase(id);
    // The file is left alone when no sent quiz had a row or was a suspect.
    if (erased) writeRecord(record);
}

void QuizLogRefusals::forget(const std::string& quizId) {
    std::lock_guard<std::mutex> guard(refusalsFile);
    Record record = readRecord();
    // Added with + rather than joined with ||, so that both erases run.
    if (record.rows.erase(quizId) + record.suspects.erase(quizId)) writeRecord(record);
}

bool QuizLogRefusals::oneAtATime(ApiObject& data, const std::string& ownQuiz) {
    const std::vector<std::string> ids = quizzesOf(data);
    // A send of one quiz can already be put down to it, so there is nothing to narrow.
    if (ids.size() < 2) return false;
    std::set<std::string> suspects;
    {
        std::lock_guard<std::mutex> guard(refusalsFile);
        suspects = readRecord().suspects;
    }
    int pick = -1;
    for (size_t i = 0; i < ids.size() && pick < 0; ++i)
        if (suspects.count(ids[i])) pick = static_cast<int>(i);
    // Without a suspect the send stays whole, even when it holds ownQuiz. With quizzes A, B, C and
    // suspect B, pick is 1 here, and an ownQuiz of A then moves it to 0, though A is no suspect.
    if (pick < 0) return false;
    // A game's own result matters most: its quiz goes first.
    for (size_t i = 0; i < ids.size(); ++i)
        if (!ownQuiz.empty() && ids[i] == ownQuiz) pick = static_cast<int>(i);
    ApiObject one;
    one.setArray();
    // Looks the entry up by id, because pick counts in ids and not in `data`. The entry is copied
    // before `data` is replaced, and the break keeps it to one.
    for (int i = 0; i < data.size(); ++i) {
        if (!data[i].isKeySet("idQuiz") || data[i]["idQuiz"].getString() != ids[pick]) continue;
        one.pushBack(ApiObject(data[i]));
        break;
    }
    ZV_LOG("--- quiz logs: a send of several was refused without naming one; quiz %s goes out alone",
           ids[pick].c_str());
    data = one;
    return true;
}

bool QuizLogRefusals::isSuspect(const std::string& quizId) {
    std::lock_guard<std::mutex> guard(refusalsFile);
    return readRecord().suspects.count(quizId) > 0;
}

// Gives 0 for a quiz without a row, whether it was never refused or its row has ended.
int QuizLogRefusals::count(const std::string& quizId) {
    std::lock_guard<std::mutex> guard(refusalsFile);
    const std::map<std::string, int> rows = readRecord().rows;
    const auto found = rows.find(quizId);
    return found == rows.end() ? 0 : found->second;
}

}  // namespace newclass
}  // namespace zv
