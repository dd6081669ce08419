/*
 * Turns a list of steps written as text into commands on a stream. The list is cut at its outer
 * semicolons and a command is made from each piece; a group goes back through the same path one
 * level deeper. A piece is tried as a group, then as a shared word, then as a command of the
 * screen set, and last as verb, view id and kind. A piece that fits none of these lowers a flag,
 * and reading goes on with the next.
 */
#include "screens/transitions/TransitionScript.h"

#include "core/log/ZVLog.h"
#include "screens/root/AppScreen.h"
#include "screens/root/ScreenSet.h"
#include "screens/commands/CommandSequence.h"
#include "screens/commands/CommandStream.h"
#include "screens/states/ScreenStateAdd.h"
#include "screens/states/ScreenStateMain.h"
#include "screens/states/ScreenStateMovedDownOneHeight.h"
#include "screens/states/ScreenStateMovedLeft.h"
#include "screens/states/ScreenStateMovedRight.h"
#include "screens/states/ScreenStateMovedUpOneHeight.h"
#include "screens/states/ScreenStateRemove.h"
#include "screens/states/ScreenStateScaled.h"
#include "screens/states/ScreenStateScaledSequentially.h"
#include "screens/states/ScreenStateScaledZero.h"
#include "screens/commands/ScreenStateSetCommand.h"
#include "screens/states/ScreenStateSetPositions.h"
#include "screens/commands/ScreenStateShowCommand.h"
#include "screens/commands/SharedCommand.h"

#include <sstream>
#include <vector>

namespace zv {
namespace {

// Cuts spaces and tabs from both ends; text made of nothing else becomes empty. Once the first
// search has found a character, the second cannot fail.
std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The steps of a list, split at the semicolons outside parentheses; empty
// when the parentheses do not match.
std::vector<std::string> stepsOf(const std::string& list, bool& ok) {
    std::vector<std::string> steps;
    // In "set HomeScreen Main; seq(show HomeScreen MovedLeft; set HomeScreen Remove)" the depth is
    // 0 at the first semicolon and 1 at the second, so the result is two steps and the group stays
    // whole.
    int depth = 0;
    std::string current;
    for (char c : list) {
        if (c == '(') ++depth;
        // A closing parenthesis without an opening one leaves the depth at -1, which the check
        // after the loop catches.
        if (c == ')' && --depth < 0) break;
        if (c == ';' && depth == 0) {
            steps.push_back(trimmed(current));
            current.clear();
        } else {
            current += c;
        }
    }
    // Nothing of an unbalanced list is used, not even the steps already cut.
    if (depth != 0) {
        ok = false;
        return {};
    }
    // The last step has no semicolon to end it. A list that ends in a semicolon therefore yields
    // an empty last step.
    steps.push_back(trimmed(current));
    return steps;
}

// Searching backwards from position 0 can only match at the very start, so the rest of the text is
// not scanned.
bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

TransitionScript::TransitionScript(AppScreen* rootScreen) : screen(rootScreen) {
    if (!screen) return;
    const std::vector<std::pair<ScreenView*, ScreenCtrl*>> all = screen->getScreenSet().namedScreens();
    // Of two screens with the same view id, the later one is kept.
    for (const auto& entry : all) screens[entry.first->getId()] = entry;
}

void TransitionScript::addShared(const std::string& word, Command& command) { shared[word] = &command; }

// When no screen is found, view and ctrl are left as they were.
bool TransitionScript::findScreen(const std::string& viewId, ScreenView*& view, ScreenCtrl*& ctrl) const {
    auto found = screens.find(viewId);
    if (found == screens.end()) return false;
    view = found->second.first;
    ctrl = found->second.second;
    return true;
}

// The caller takes over the new state and must delete it or pass it on.
ScreenState* TransitionScript::newMainState(const std::string& viewId) const {
    ScreenView* view = nullptr;
    ScreenCtrl* ctrl = nullptr;
    if (!findScreen(viewId, view, ctrl)) {
        ZV_LOG("--- no screen %s", viewId.c_str());
        return nullptr;
    }
    return new ScreenStateMain(view, ctrl);
}

bool TransitionScript::fill(CommandStream& stream, const std::string& list) const { return fill(stream, list, 0); }

bool TransitionScript::fill(CommandStream& stream, const std::string& list, int nesting) const {
    bool ok = true;
    for (const std::string& step : stepsOf(list, ok)) {
        // newStep() only ever lowers ok, so one bad step is remembered while the good ones around
        // it are still added.
        Command* command = newStep(step, ok, nesting);
        if (command) stream.addCommand(command);
    }
    if (!ok) ZV_LOG("--- transition steps not all read: %s", list.c_str());
    return ok;
}

Command* TransitionScript::newStep(const std::string& step, bool& ok, int nesting) const {
    const bool sequence = startsWith(step, "seq(");
    if ((sequence || startsWith(step, "all(")) && step.back() == ')') {
        // The outermost list has nesting 0, so eight groups inside one another are built and a
        // ninth is refused, which bounds the recursion.
        if (nesting >= kMaxNesting) {
            ZV_LOG("--- transition groups nested deeper than %d levels; left out", kMaxNesting);
            ok = false;
            return nullptr;
        }
        CommandStream* group = sequence ? new CommandSequence() : new CommandStream();
        // Drops the 4 characters of "seq(" or "all(" and the closing parenthesis: "seq(a; b)" has
        // 9 characters, and 4 from position 4 give "a; b". fill() stands before "&& ok" so that
        // the group is read even after an earlier bad step.
        ok = fill(*group, step.substr(4, step.size() - 5), nesting + 1) && ok;
        return group;
    }
    // The whole step is compared before it is split into words, because "set EmptyState" would
    // otherwise be read as a verb and a view id with no kind.
    auto found = shared.find(step);
    if (found != shared.end()) return new SharedCommand(*found->second);
    if (screen) {
        if (Command* command = screen->getScreenSet().newScreensCommand(step, screen)) return command;
    }

    std::istringstream words(step);
    std::string verb, viewId, kind, extra;
    // Words that are missing stay empty, and a fourth word lands in extra, which makes the step
    // unknown. "show Footer Main" fills the first three.
    words >> verb >> viewId >> kind >> extra;
    ScreenView* view = nullptr;
    ScreenCtrl* ctrl = nullptr;
    ScreenState* state = nullptr;
    if ((verb == "set" || verb == "show") && extra.empty() && findScreen(viewId, view, ctrl)) {
        state = newState(kind, view, ctrl);
    }
    if (!state) {
        ZV_LOG("--- unknown transition step: %s", step.c_str());
        ok = false;
        return nullptr;
    }
    if (verb == "set") return new ScreenStateSetCommand(screen, state);
    return new ScreenStateShowCommand(screen, state);
}

ScreenState* TransitionScript::newState(const std::string& kind, ScreenView* view, ScreenCtrl* ctrl) const {
    if (kind == "Main") return new ScreenStateMain(view, ctrl);
    if (kind == "Add") return new ScreenStateAdd(view, ctrl);
    if (kind == "Remove") return new ScreenStateRemove(view, ctrl);
    if (kind == "MovedLeft") return new ScreenStateMovedLeft(view, ctrl);
    if (kind == "MovedRight") return new ScreenStateMovedRight(view, ctrl);
    if (kind == "MovedUpOneHeight") return new ScreenStateMovedUpOneHeight(view, ctrl);
    if (kind == "MovedDownOneHeight") return new ScreenStateMovedDownOneHeight(view, ctrl);
    if (kind == "ScaledZero") return new ScreenStateScaledZero(view, ctrl);
    if (kind == "Scaled") return new ScreenStateScaled(view, ctrl);
    if (kind == "ScaledSequentially") return new ScreenStateScaledSequentially(view, ctrl);
    if (kind == "SetPositions") return new ScreenStateSetPositions(view, ctrl);
    // A kind not listed above is left to the screen set; null from there makes newStep() report
    // the step as unknown.
    return screen ? screen->getScreenSet().newMorphState(kind, view, ctrl) : nullptr;
}

}  // namespace zv
