#pragma once

#include <string>
#include <vector>

namespace desktop {

// A script for the desktop host: one step a line, run in order.
//   wait <state> [seconds]         until the root screen shows that state
//   tap <view id> <widget index>   a tap on the centre of a view's widget
//   tap-at <x> <y>                 a tap at a frame pixel (from the top left)
//   type <view id> <widget index> <text>   the text into an edit box, in
//                                  place of what it holds
//   alert <button>                 answers the native alert shown
//                                  (positive, negative, neutral or a caption)
//   back                           the device's back key (Escape in the
//                                  window: it ends editing first)
//   run <seconds>                  lets the game run
//   shot <name>                    a PNG of the frame into the shot folder
// Blank lines and lines starting with "#" are skipped. Seconds are the
// game's (virtual) seconds.
class HostScript {
public:
    enum class Kind { Wait, Tap, TapAt, Type, Alert, Back, Run, Shot };

    struct Step {
        Kind kind = Kind::Run;
        int line = 0;          // from 1
        std::string source;    // the line without its outer blanks
        std::string name;      // state, view id, button or shot file name
        int index = 0;         // widget index
        float x = 0, y = 0;    // tap-at
        double seconds = 0;    // wait's limit, run's length
        std::string text;      // typed text

        // "line 7 (tap HomeScreen 2)", for reports; a type step's text is
        // shown as kHiddenText.
        std::string describe() const;
    };

    static constexpr double kDefaultWaitSeconds = 30;
    static constexpr const char* kHiddenText = "***";
    // Longest wait or run a line may ask for.
    static constexpr double kMaxSeconds = 3600;

    // Parses a whole script; on a bad line false with "line N: why" in error.
    static bool parse(const std::string& source, HostScript& script, std::string& error);
    // Reads and parses the file; an unreadable file is an error too.
    static bool load(const std::string& path, HostScript& script, std::string& error);

    const std::vector<Step>& steps() const { return steps_; }

private:
    // One line that is not blank nor a comment.
    static bool parseLine(const std::string& line, int number, Step& step, std::string& error);

    std::vector<Step> steps_;
};

}  // namespace desktop
