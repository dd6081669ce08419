#pragma once

#include <cstdint>
#include <string>

namespace zv {

// Names and number texts of the stored quiz-log files.
namespace quizlogfiles {

constexpr const char* kIdsFile = "quiz-log-v2-ids.plist";
// Put before the names of a quiz's files that the server kept refusing.
constexpr const char* kSetAsidePrefix = "refused-";

// An id may name a file unless it holds a path separator, ".." or a
// control character. Empty is allowed: the name then has an empty part.
bool isSafeId(const std::string& id);
// "player-quiz-log-" + quiz + "-" + user + ".json"
std::string playerLogName(const std::string& quizId, const std::string& userId);
// "quiz-log-v2-" + quiz + ".json"
std::string headerName(const std::string& quizId);

// Strict decimal text: digits only (and a leading "-" for the signed
// form), within the type's range. False leaves `out` unchanged.
bool parseUnsigned(const std::string& text, uint64_t& out);
bool parseSigned(const std::string& text, int32_t& out);

}  // namespace quizlogfiles
}  // namespace zv
