/*
 * Turns the text of a host script into an ordered list of steps, stopping at the first bad line.
 * The file loader reads the whole text and hands it to the parser, which trims each line, skips
 * blanks and comments, and passes the rest to the line parser. That one cuts off the command word,
 * and each command then decides how many words follow and checks their values. A failure travels
 * back up as a message that gains the line number first and the file's path last.
 */
#include "desktop/script/HostScript.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace desktop {
namespace {

constexpr int kMaxWidgetIndex = 9999;
constexpr size_t kMaxShotName = 100;

// The carriage return counts as a blank because a file is read in binary mode, so lines ending in
// CR LF still carry it after the split at the newline.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string trimmed(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// The next word from `at` on; `at` moves past it and the blanks after it.
std::string nextWord(const std::string& line, size_t& at) {
    const size_t begin = at;
    while (at < line.size() && !isBlank(line[at])) ++at;
    std::string word = line.substr(begin, at - begin);
    while (at < line.size() && isBlank(line[at])) ++at;
    return word;
}

// The whole word must be a number: "5s" stops before its end and fails. The finite check is needed
// because from_chars also accepts "inf" and "nan".
bool parseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(out);
}

// Accepts 0 to kMaxWidgetIndex inclusive. "2.5" fails because parsing stops at the point, "-1"
// because of the range.
bool parseIndex(const std::string& text, int& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end && out >= 0 && out <= kMaxWidgetIndex;
}

bool parseSeconds(const std::string& text, double& out) {
    return parseNumber(text, out) && out > 0 && out <= HostScript::kMaxSeconds;
}

// A plain file name in the shot folder: no folders, nothing hidden.
bool isShotName(const std::string& name) {
    if (name.empty() || name.size() > kMaxShotName || name[0] == '.') return false;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '-' || c == '.';
        if (!plain) return false;
    }
    return true;
}

// The size test comes first, since the subtraction would wrap around for a text shorter than the
// ending.
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::string HostScript::Step::describe() const {
    // Typed text may be a password: reports never show it.
    const std::string shown =
        kind == Kind::Type ? "type " + name + " " + std::to_string(index) + " " + kHiddenText : source;
    return "line " + std::to_string(line) + " (" + shown + ")";
}

// Expects a trimmed line that is not empty; a leading blank would give an empty command. On
// failure the step may be partly filled, so the caller must drop it.
bool HostScript::parseLine(const std::string& line, int number, Step& step, std::string& error) {
    step = Step();
    step.line = number;
    step.source = line;
    size_t at = 0;
    const std::string command = nextWord(line, at);
    std::vector<std::string> words;
    // The typed text is the rest of the line after the widget index.
    std::string rest;
    auto take = [&](size_t count) {
        for (size_t i = 0; i < count && at < line.size(); ++i) words.push_back(nextWord(line, at));
        rest = line.substr(at);
    };
    // Returns false in every case, so a branch can report and leave in one statement.
    auto fail = [&](const std::string& why) {
        // A type line is quoted up to its text, which may be a password.
        const std::string quoted = command == "type" ? std::string("type ") + kHiddenText : line;
        error = "line " + std::to_string(number) + ": " + why + " in \"" + quoted + "\"";
        return false;
    };
    // Takes up to the largest count of words; anything still left over is an error. "run 5 6"
    // takes "5", leaves "6" in rest and fails.
    auto expectWords = [&](size_t least, size_t most, const char* usage) {
        take(most);
        if (words.size() < least || !rest.empty()) return fail(std::string("expected \"") + usage + "\"");
        return true;
    };

    if (command == "wait") {
        step.kind = Kind::Wait;
        if (!expectWords(1, 2, "wait <state> [seconds]")) return false;
        step.name = words[0];
        // The default goes in first and is replaced only when a second word is given.
        step.seconds = kDefaultWaitSeconds;
        if (words.size() == 2 && !parseSeconds(words[1], step.seconds)) return fail("bad number of seconds");
    } else if (command == "tap") {
        step.kind = Kind::Tap;
        if (!expectWords(2, 2, "tap <view id> <widget index>")) return false;
        step.name = words[0];
        if (!parseIndex(words[1], step.index)) return fail("bad widget index");
    } else if (command == "tap-at") {
        step.kind = Kind::TapAt;
        if (!expectWords(2, 2, "tap-at <x> <y>")) return false;
        double x = 0, y = 0;
        if (!parseNumber(words[0], x) || !parseNumber(words[1], y) || x < 0 || y < 0 || x > 1e5 || y > 1e5)
            return fail("bad point");
        step.x = static_cast<float>(x);
        step.y = static_cast<float>(y);
    } else if (command == "type") {
        step.kind = Kind::Type;
        // Only two words are split off, so blanks inside the text survive: "type Login 0 a  b"
        // gives the text "a  b".
        take(2);
        if (words.size() < 2 || rest.empty()) return fail("expected \"type <view id> <widget index> <text>\"");
        step.name = words[0];
        if (!parseIndex(words[1], step.index)) return fail("bad widget index");
        step.text = rest;
    } else if (command == "alert") {
        step.kind = Kind::Alert;
        // The whole remainder is the name, so a button caption may contain blanks.
        step.name = line.substr(at);
        if (step.name.empty()) return fail("expected \"alert <button>\"");
    } else if (command == "back") {
        step.kind = Kind::Back;
        if (!expectWords(0, 0, "back")) return false;
    } else if (command == "run") {
        step.kind = Kind::Run;
        if (!expectWords(1, 1, "run <seconds>")) return false;
        if (!parseSeconds(words[0], step.seconds)) return fail("bad number of seconds");
    } else if (command == "shot") {
        step.kind = Kind::Shot;
        if (!expectWords(1, 1, "shot <name>")) return false;
        if (!isShotName(words[0])) return fail("bad shot name (letters, digits, \"_\", \"-\" and \".\")");
        // "home" becomes "home.png" while "home.png" stays. The length limit was checked before
        // the ending is added.
        step.name = endsWith(words[0], ".png") ? words[0] : words[0] + ".png";
    } else {
        return fail("unknown step \"" + command + "\"");
    }
    return true;
}

bool HostScript::parse(const std::string& source, HostScript& script, std::string& error) {
    error.clear();
    script.steps_.clear();
    std::istringstream lines(source);
    std::string raw;
    int number = 0;
    while (std::getline(lines, raw)) {
        // Counted before the skip, so that reported numbers match the lines of the file.
        ++number;
        const std::string line = trimmed(raw);
        if (line.empty() || line[0] == '#') continue;
        Step step;
        if (!parseLine(line, number, step, error)) {
            // Steps already read are dropped, so a failed parse never leaves half a script to run.
            script.steps_.clear();
            return false;
        }
        script.steps_.push_back(std::move(step));
    }
    return true;
}

bool HostScript::load(const std::string& path, HostScript& script, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the script " + path;
        return false;
    }
    std::ostringstream text;
    // An empty file leaves the text empty, which parses as a script without steps.
    text << in.rdbuf();
    if (!parse(text.str(), script, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace desktop
