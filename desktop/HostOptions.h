#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace host {

// Command-line options of the desktop host.
struct HostOptions {
    int frameWidth = 1080;
    int frameHeight = 1920;
    // The app's writable folder; empty: the engine's default.
    std::string writablePath;
    // The folder that holds "res/"; empty: the current folder.
    std::string resourceRoot;
    // How long to run: frames when given, else seconds, else kDefaultFrames.
    int frames = -1;
    double seconds = 0;
    // The game server ("host" or "host:port"). When given, the host stores it
    // as the game's server address setting and opens a session there.
    std::string serverAddress;
    // CA bundle the HTTP client trusts instead of the system's store.
    std::string caFile;
    // The JSON file that drives the desktop stand-ins (platform/README.md).
    std::string desktopSettingsFile;
    // Handed to the game at start as the Java activity would: install-referrer
    // fields (key, text) and the payload of the notification that opened the app.
    std::vector<std::pair<std::string, std::string>> referrers;
    std::optional<std::string> openNotificationData;
    // Dots per inch the engine reports for the screen.
    int dpi = 160;
    // Threads that draw the frames; 0: the machine's cores less one.
    int renderThreads = 0;
    // Over how many seconds of frames (from the first screen on) the host
    // reports its frame rate; 0: no report.
    double frameReportSeconds = 0;
    // Without a window even when a display is reachable.
    bool headless = false;
    // Window pixels per frame pixel; 0: fit the display.
    float windowScale = 0;
    // A PNG of the frame drawn at screenshotFrame (counting from 1), else
    // the one covering screenshotSeconds, else the last frame.
    std::string screenshotPath;
    int screenshotFrame = -1;
    double screenshotSeconds = 0;
    // A root-screen state to build and show ("HomeScreenState", ...).
    std::string showState;
    // A script of steps to run headless on the game's clock
    // (desktop/script/HostScript.h), and where its shots go.
    std::string scriptPath;
    std::string shotFolder;
    bool helpRequested = false;

    static constexpr int kDefaultFrames = 10;

    // Frames to run at the given frame interval (seconds).
    int framesToRun(double frameInterval) const;
    // Neither frames nor seconds given: a window runs until it is closed.
    bool runsUntilClosed() const { return frames < 0 && !(seconds > 0); }
    // The frame (from 1) whose picture is written; -1 for the last one.
    int screenshotAtFrame(double frameInterval) const;
};

// Parses argv[1..argc-1]. On a bad or unknown option returns false and
// says why in error; "--help" sets helpRequested.
bool parseHostOptions(int argc, const char* const* argv, HostOptions& options, std::string& error);
std::string hostUsage(const char* program);

}  // namespace host
