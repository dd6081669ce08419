/*
 * Turns the command line into a HostOptions and answers how many frames to run and which one to
 * capture. parseHostOptions() walks the arguments once, checks each value with the small parsers
 * above it and writes it to its field, then tests which options exclude each other. The two frame
 * methods are asked later, once the frame interval is known, and turn seconds into frame numbers.
 * Unset fields keep the defaults of the struct, and the later decisions rely on these to tell what
 * was given.
 */
#include "desktop/HostOptions.h"

#include <charconv>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace host {
namespace {

// Accepts only text that is a number to its last character: "12px", "+5", " 5" and the empty
// string all fail, and so does a number too large for int. On "12px" out has already been set to
// 12, so callers parse into a local variable and copy it only on success.
bool parseInt(const char* text, int& out) {
    const char* end = text + std::strlen(text);
    auto result = std::from_chars(text, end, out);
    return *text && result.ec == std::errc() && result.ptr == end;
}

// Same whole-text rule as parseInt(). from_chars also reads "inf" and "nan", so the finite check
// is needed before callers compare or divide the result.
bool parseSeconds(const char* text, double& out) {
    const char* end = text + std::strlen(text);
    auto result = std::from_chars(text, end, out);
    return *text && result.ec == std::errc() && result.ptr == end && std::isfinite(out);
}

bool parseFrameSize(const char* text, int& width, int& height) {
    const char* x = std::strchr(text, 'x');
    if (!x) return false;
    // The width needs a string of its own because parseInt() reads up to the terminating zero. The
    // height runs to the end of the text, so "10x20x30" fails on its second x.
    const std::string w(text, x);
    int parsedWidth = 0, parsedHeight = 0;
    if (!parseInt(w.c_str(), parsedWidth) || !parseInt(x + 1, parsedHeight)) return false;
    if (parsedWidth <= 0 || parsedHeight <= 0 || parsedWidth > 16384 || parsedHeight > 16384) return false;
    // Written only after both numbers passed, so a refused size leaves the caller's width and
    // height as they were.
    width = parsedWidth;
    height = parsedHeight;
    return true;
}

}  // namespace

int HostOptions::framesToRun(double frameInterval) const {
    // Zero is a valid count and runs no frames; only a negative value means that none was given.
    if (frames >= 0) return frames;
    if (seconds > 0 && frameInterval > 0) {
        // Rounds up so that the whole time is covered: 0.03 s at 1/60 s is 1.8 intervals, hence 2
        // frames. The small subtraction keeps 2 s, whose quotient may land just above 120, from
        // becoming 121.
        const double count = std::ceil(seconds / frameInterval - 1e-9);
        // Capped before the cast, since converting a double beyond the range of int is undefined.
        return count > 1e9 ? 1000000000 : static_cast<int>(count);
    }
    return kDefaultFrames;
}

int HostOptions::screenshotAtFrame(double frameInterval) const {
    if (screenshotFrame > 0) return screenshotFrame;
    if (screenshotSeconds > 0 && frameInterval > 0) {
        // The same rounding as in framesToRun(), so a screenshot time equal to the running time
        // names the last frame of the run. The lower bound of 1 matters for tiny times, which
        // would otherwise round to frame 0.
        const double count = std::ceil(screenshotSeconds / frameInterval - 1e-9);
        return count > 1e9 ? 1000000000 : std::max(1, static_cast<int>(count));
    }
    return -1;
}

// Writes straight into options as it goes, so after a failure the options before the bad one are
// already stored. A repeated option replaces its earlier value, except --referrer, which adds to
// the list.
bool parseHostOptions(int argc, const char* const* argv, HostOptions& options, std::string& error) {
    error.clear();
    for (int i = 1; i < argc; ++i) {
        // A null entry becomes an empty string and ends as an unknown option.
        const std::string arg = argv[i] ? argv[i] : "";
        // Looks ahead without moving on. A branch that uses the value advances i itself, and one
        // that forgot to would have the value parsed as the next option.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        auto needValue = [&]() {
            if (value) return true;
            error = "option " + arg + " needs a value";
            return false;
        };
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad option further along still makes the call fail.
            options.helpRequested = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frame-size") {
            if (!needValue()) return false;
            if (!parseFrameSize(value, options.frameWidth, options.frameHeight)) {
                error = "bad frame size \"" + std::string(value) + "\" (expected WIDTHxHEIGHT)";
                return false;
            }
            ++i;
        } else if (arg == "--window-scale") {
            if (!needValue()) return false;
            double scale = 0;
            // parseSeconds() serves here as a general parser for finite numbers; the range is
            // checked separately, with exactly 8 still allowed.
            if (!parseSeconds(value, scale) || !(scale > 0) || scale > 8) {
                error = "bad window scale \"" + std::string(value) + "\" (expected a number above 0, at most 8)";
                return false;
            }
            options.windowScale = static_cast<float>(scale);
            ++i;
        } else if (arg == "--screenshot") {
            if (!needValue()) return false;
            // An empty path would look the same as no screenshot asked for, so it is refused
            // rather than silently ignored.
            if (!*value) {
                error = "option --screenshot needs a file name";
                return false;
            }
            options.screenshotPath = value;
            ++i;
        } else if (arg == "--screenshot-frame") {
            if (!needValue()) return false;
            int frame = 0;
            // Frames count from 1, so 0 is refused; the field's default of -1 stays reserved for
            // "not given".
            if (!parseInt(value, frame) || frame <= 0) {
                error = "bad screenshot frame \"" + std::string(value) + "\"";
                return false;
            }
            options.screenshotFrame = frame;
            ++i;
        } else if (arg == "--screenshot-at") {
            if (!needValue()) return false;
            double seconds = 0;
            if (!parseSeconds(value, seconds) || seconds <= 0) {
                error = "bad screenshot time \"" + std::string(value) + "\"";
                return false;
            }
            options.screenshotSeconds = seconds;
            ++i;
        } else if (arg == "--show") {
            if (!needValue()) return false;
            if (!*value) {
                error = "option --show needs a state name";
                return false;
            }
            options.showState = value;
            ++i;
        } else if (arg == "--script" || arg == "--shot-dir") {
            // Both options take a path under the same check; the name picks the field only when
            // the value is stored.
            if (!needValue()) return false;
            if (!*value) {
                error = "option " + arg + " needs a path";
                return false;
            }
            (arg == "--script" ? options.scriptPath : options.shotFolder) = value;
            ++i;
        } else if (arg == "--writable") {
            if (!needValue()) return false;
            // An empty value passes, as it means the default folder just as leaving the option out
            // does.
            options.writablePath = value;
            ++i;
        } else if (arg == "--resources") {
            if (!needValue()) return false;
            options.resourceRoot = value;
            ++i;
        } else if (arg == "--server") {
            if (!needValue()) return false;
            // A slash rules out full URLs and paths, a space rules out pasted text. The port is
            // not examined here.
            if (!*value || std::strchr(value, '/') || std::strchr(value, ' ')) {
                error = "bad server address \"" + std::string(value) + "\" (expected HOST or HOST:PORT)";
                return false;
            }
            options.serverAddress = value;
            ++i;
        } else if (arg == "--ca-file") {
            if (!needValue()) return false;
            options.caFile = value;
            ++i;
        } else if (arg == "--desktop-settings") {
            if (!needValue()) return false;
            options.desktopSettingsFile = value;
            ++i;
        } else if (arg == "--referrer") {
            if (!needValue()) return false;
            const char* equals = std::strchr(value, '=');
            // Splits at the first equals sign: "a=b=c" gives key "a" and text "b=c", and "a="
            // gives an empty text. A missing key is an error.
            if (!equals || equals == value) {
                error = "bad referrer \"" + std::string(value) + "\" (expected KEY=TEXT)";
                return false;
            }
            options.referrers.emplace_back(std::string(value, equals), std::string(equals + 1));
            ++i;
        } else if (arg == "--open-notification") {
            if (!needValue()) return false;
            // The field is an optional, so even an empty payload counts as given.
            options.openNotificationData = value;
            ++i;
        } else if (arg == "--dpi") {
            if (!needValue()) return false;
            int dpi = 0;
            if (!parseInt(value, dpi) || dpi <= 0 || dpi > 10000) {
                error = "bad dots per inch \"" + std::string(value) + "\"";
                return false;
            }
            options.dpi = dpi;
            ++i;
        } else if (arg == "--render-threads") {
            if (!needValue()) return false;
            int threads = 0;
            // The automatic choice, stored as 0, can't be asked for by number; it comes from
            // leaving the option out.
            if (!parseInt(value, threads) || threads <= 0 || threads > 64) {
                error = "bad render thread count \"" + std::string(value) + "\" (1 to 64)";
                return false;
            }
            options.renderThreads = threads;
            ++i;
        } else if (arg == "--frame-report") {
            if (!needValue()) return false;
            double seconds = 0;
            // Zero is refused because the field uses it for "no report".
            if (!parseSeconds(value, seconds) || seconds <= 0 || seconds > 86400) {
                error = "bad frame report time \"" + std::string(value) + "\" (seconds above 0, at most a day)";
                return false;
            }
            options.frameReportSeconds = seconds;
            ++i;
        } else if (arg == "--frames") {
            if (!needValue()) return false;
            int frames = 0;
            // Unlike --seconds, 0 is allowed here, as "not given" is a negative number.
            if (!parseInt(value, frames) || frames < 0) {
                error = "bad frame count \"" + std::string(value) + "\"";
                return false;
            }
            options.frames = frames;
            ++i;
        } else if (arg == "--seconds") {
            if (!needValue()) return false;
            double seconds = 0;
            if (!parseSeconds(value, seconds) || seconds <= 0) {
                error = "bad number of seconds \"" + std::string(value) + "\"";
                return false;
            }
            options.seconds = seconds;
            ++i;
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    // Checked after the loop so that the order of the options doesn't matter. Each test compares
    // with the field's default, which is why frames is tested with >= 0: "--frames 0" conflicts
    // too. An option added to this list needs a default that its parser refuses as a value.
    if (!options.scriptPath.empty() && (!options.showState.empty() || options.frames >= 0 || options.seconds > 0 ||
                                        !options.screenshotPath.empty() || options.frameReportSeconds > 0)) {
        error = "--script runs on its own: not with --show, --frames, --seconds, --screenshot or --frame-report";
        return false;
    }
    return true;
}

// The defaults and limits in this text are typed out by hand, such as 1080x1920, 160 and 1 to 64.
// They have to be changed together with HostOptions and the checks in parseHostOptions().
std::string hostUsage(const char* program) {
    std::string text = "usage: ";
    // Appending a null pointer to a string is undefined, hence the fallback name.
    text += program ? program : "zevolant";
    text +=
        " [--frame-size WxH] [--writable DIR] [--resources DIR] [--frames N | --seconds S] [--headless]\n"
        "                [--window-scale X] [--screenshot PNG [--screenshot-frame N | --screenshot-at S]]\n"
        "                [--show STATE] [--server HOST[:PORT]] [--ca-file FILE] [--desktop-settings FILE]\n"
        "                [--referrer KEY=TEXT]... [--open-notification JSON] [--dpi N]\n"
        "                [--render-threads N] [--frame-report S] [--script FILE [--shot-dir DIR]]\n"
        "  --frame-size WxH  frame in pixels (default 1080x1920)\n"
        "  --writable DIR    the app's writable folder\n"
        "  --resources DIR   the folder that holds res/\n"
        "  --frames N        frames to run\n"
        "  --seconds S       seconds to run (when --frames is not given)\n"
        "  --headless        no window, even when a display is reachable\n"
        "  --window-scale X  window pixels per frame pixel (default: fit the display)\n"
        "  --screenshot PNG  write the frame drawn last (or at the frame or time below) as PNG\n"
        "  --screenshot-frame N, --screenshot-at S  the frame (from 1) or the time of the screenshot\n"
        "  --show STATE      bring the root screen to STATE (e.g. HomeScreenState) through the game's\n"
        "                    transitions: with --server after the launch's first screen, with the\n"
        "                    server's data; without, the empty screens. scripts/gallery shows every\n"
        "                    screen filled along a player's path\n"
        "  --server ADDRESS  store ADDRESS as the game server, load its services and open a session\n"
        "  --ca-file FILE    trust the certificate authority in FILE for the game server\n"
        "  --desktop-settings FILE  answers of the desktop dialogs, push token, purchases and Facebook\n"
        "  --referrer KEY=TEXT      an install-referrer field handed over at start (repeatable)\n"
        "  --open-notification JSON the payload of the notification that opened the app\n"
        "  --dpi N           dots per inch of the screen (default 160)\n"
        "  --render-threads N  threads that draw the frames, 1 to 64 (default: the cores less one)\n"
        "  --frame-report S  over S seconds of frames from the first screen on (with --server one second\n"
        "                    after the launch reached it), print the frames due, shown on time and late\n"
        "                    and the median and 95th percentile of a frame's work; without --frames or\n"
        "                    --seconds the run ends after the report\n"
        "  --script FILE     run the script's steps headless on the game's clock; 0 when every step completed\n"
        "  --shot-dir DIR    the folder the script's shots are written to\n";
    return text;
}

}  // namespace host
