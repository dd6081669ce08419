#include "desktop/HostOptions.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace host {
namespace {

bool parseInt(const char* text, int& out) {
    const char* end = text + std::strlen(text);
    auto result = std::from_chars(text, end, out);
    return *text && result.ec == std::errc() && result.ptr == end;
}

bool parseSeconds(const char* text, double& out) {
    const char* end = text + std::strlen(text);
    auto result = std::from_chars(text, end, out);
    return *text && result.ec == std::errc() && result.ptr == end && std::isfinite(out);
}

bool parseFrameSize(const char* text, int& width, int& height) {
    const char* x = std::strchr(text, 'x');
    if (!x) return false;
    const std::string w(text, x);
    int parsedWidth = 0, parsedHeight = 0;
    if (!parseInt(w.c_str(), parsedWidth) || !parseInt(x + 1, parsedHeight)) return false;
    if (parsedWidth <= 0 || parsedHeight <= 0 || parsedWidth > 16384 || parsedHeight > 16384) return false;
    width = parsedWidth;
    height = parsedHeight;
    return true;
}

}  // namespace

int HostOptions::framesToRun(double frameInterval) const {
    if (frames >= 0) return frames;
    if (seconds > 0 && frameInterval > 0) {
        const double count = std::ceil(seconds / frameInterval - 1e-9);
        return count > 1e9 ? 1000000000 : static_cast<int>(count);
    }
    return kDefaultFrames;
}

bool parseHostOptions(int argc, const char* const* argv, HostOptions& options, std::string& error) {
    error.clear();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i] ? argv[i] : "";
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        auto needValue = [&]() {
            if (value) return true;
            error = "option " + arg + " needs a value";
            return false;
        };
        if (arg == "--help" || arg == "-h") {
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
        } else if (arg == "--writable") {
            if (!needValue()) return false;
            options.writablePath = value;
            ++i;
        } else if (arg == "--resources") {
            if (!needValue()) return false;
            options.resourceRoot = value;
            ++i;
        } else if (arg == "--server") {
            if (!needValue()) return false;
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
            if (!equals || equals == value) {
                error = "bad referrer \"" + std::string(value) + "\" (expected KEY=TEXT)";
                return false;
            }
            options.referrers.emplace_back(std::string(value, equals), std::string(equals + 1));
            ++i;
        } else if (arg == "--open-notification") {
            if (!needValue()) return false;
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
        } else if (arg == "--frames") {
            if (!needValue()) return false;
            int frames = 0;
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
    return true;
}

std::string hostUsage(const char* program) {
    std::string text = "usage: ";
    text += program ? program : "zevolant";
    text +=
        " [--frame-size WxH] [--writable DIR] [--resources DIR] [--frames N | --seconds S] [--headless]\n"
        "                [--server HOST[:PORT]] [--ca-file FILE] [--desktop-settings FILE]\n"
        "                [--referrer KEY=TEXT]... [--open-notification JSON] [--dpi N]\n"
        "  --frame-size WxH  frame in pixels (default 1080x1920)\n"
        "  --writable DIR    the app's writable folder\n"
        "  --resources DIR   the folder that holds res/\n"
        "  --frames N        frames to run\n"
        "  --seconds S       seconds to run (when --frames is not given)\n"
        "  --headless        no window (the only mode)\n"
        "  --server ADDRESS  store ADDRESS as the game server, load its services and open a session\n"
        "  --ca-file FILE    trust the certificate authority in FILE for the game server\n"
        "  --desktop-settings FILE  answers of the desktop dialogs, push token, purchases and Facebook\n"
        "  --referrer KEY=TEXT      an install-referrer field handed over at start (repeatable)\n"
        "  --open-notification JSON the payload of the notification that opened the app\n"
        "  --dpi N           dots per inch of the screen (default 160)\n";
    return text;
}

}  // namespace host
