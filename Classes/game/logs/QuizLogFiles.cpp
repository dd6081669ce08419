/*
 * Builds the file names of stored quiz logs, checks the ids that go into them and parses strict
 * decimal numbers. The name builders join whatever they get, so callers check ids with isSafeId
 * first. Both parsers share parseDigits, which gets the largest allowed magnitude.
 */
#include "game/logs/QuizLogFiles.h"

#include <limits>

namespace zv {
namespace quizlogfiles {

bool isSafeId(const std::string& id) {
    if (id.find("..") != std::string::npos) return false;
    for (unsigned char c : id)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    return true;
}

std::string playerLogName(const std::string& quizId, const std::string& userId) {
    return "player-quiz-log-" + quizId + "-" + userId + ".json";
}

std::string headerName(const std::string& quizId) { return "quiz-log-v2-" + quizId + ".json"; }

namespace {

// Digits only, at least one; the value must not pass `limit`.
bool parseDigits(const std::string& text, size_t from, uint64_t limit, uint64_t& out) {
    if (from >= text.size()) return false;
    uint64_t value = 0;
    for (size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        // Tests before multiplying, so value cannot wrap. With limit 2147483647 and value
        // 214748364, a digit 7 passes, while 8 gives 214748363 on the right and is refused.
        if (value > (limit - digit) / 10) return false;
        value = value * 10 + digit;
    }
    out = value;
    return true;
}

}  // namespace

bool parseUnsigned(const std::string& text, uint64_t& out) {
    return parseDigits(text, 0, std::numeric_limits<uint64_t>::max(), out);
}

bool parseSigned(const std::string& text, int32_t& out) {
    const bool negative = !text.empty() && text[0] == '-';
    const uint64_t limit = negative ? uint64_t(std::numeric_limits<int32_t>::max()) + 1
                                    : uint64_t(std::numeric_limits<int32_t>::max());
    uint64_t magnitude = 0;
    if (!parseDigits(text, negative ? 1 : 0, limit, magnitude)) return false;
    // Negated in 64 bits, because the magnitude 2147483648 of the lowest value does not fit
    // int32_t.
    out = negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude)) : static_cast<int32_t>(magnitude);
    return true;
}

}  // namespace quizlogfiles
}  // namespace zv
