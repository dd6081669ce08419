#include "desktop/AlertPanel.h"
#include "desktop/FrameReport.h"
#include "desktop/FrameWake.h"
#include "desktop/HostOptions.h"
#include "desktop/HostServices.h"
#include "desktop/LaunchWatch.h"
#include "desktop/NetworkWarmUp.h"
#include "engine/app/Device.h"
#include "desktop/StateShow.h"
#include "desktop/Window.h"
#include "desktop/script/HostScript.h"
#include "desktop/script/ScriptRunner.h"
#include "app/GameLaunch.h"
#include "app/launch/AppDelegate.h"
#include "engine/storage/UserDefault.h"
#include "platform/AppInitHook.h"
#include "engine/app/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/network/SocketIO.h"
#include "engine/renderer/SoftwareRenderer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

bool writeScreenshot(const engine::SoftwareRenderer& drawing, const std::string& path) {
    if (!drawing.saveFrame(path)) return false;
    engine::log("zevolant desktop host wrote the screenshot %s", path.c_str());
    return true;
}

// With a window the player answers alerts on its panel and copies reach
// the system's clipboard.
class WindowDialogs {
public:
    WindowDialogs(platform::DesktopDialogs& dialogs, desktop::Window& window) : dialogs_(dialogs), panel_(dialogs, window) {
        dialogs_.setAlertAnswer(platform::DesktopDialogs::AlertAnswer::Open);
        dialogs_.setClipboardWriter(&desktop::Window::setClipboardText);
    }
    ~WindowDialogs() { dialogs_.setClipboardWriter(nullptr); }
    WindowDialogs(const WindowDialogs&) = delete;
    WindowDialogs& operator=(const WindowDialogs&) = delete;
    void update() { panel_.update(); }

private:
    platform::DesktopDialogs& dialogs_;
    desktop::AlertPanel panel_;
};

// The frame loop on the wall clock: one frame per interval, each with the
// time that really passed (sooner when another thread hands the main
// thread work), until the frame count is reached, the window is
// closed or the engine asks to end. With a launch to watch and neither a
// window nor a frame count, until the launch is over (1 after its time
// limit). Returns the host's exit code.
int runFrames(const host::HostOptions& options, platform::DesktopDialogs& dialogs, desktop::LaunchWatch* watch) {
    engine::Director* director = engine::Director::getInstance();
    // With a view the visible size follows it (and its design resolution).
    if (!director->getOpenGLView())
        director->setVisibleSize(
            engine::Size(static_cast<float>(options.frameWidth), static_cast<float>(options.frameHeight)));
    if (!director->getRunningScene()) director->runWithScene(engine::Scene::create());

    std::unique_ptr<desktop::Window> window;
    if (!options.headless)
        window = desktop::Window::open(desktop::Window::Options{options.frameWidth, options.frameHeight, options.windowScale});
    std::unique_ptr<WindowDialogs> windowDialogs;
    if (window) windowDialogs = std::make_unique<WindowDialogs>(dialogs, *window);
    // Frames are drawn only when someone looks at them.
    engine::SoftwareRenderer* drawing = nullptr;
    if (window || !options.screenshotPath.empty()) {
        auto renderer = std::make_unique<engine::SoftwareRenderer>();
        drawing = renderer.get();
        director->setRenderer(std::move(renderer));
    }
    using Clock = std::chrono::steady_clock;
    // With a server the show waits for the launch's first screen and goes on
    // from there with what the launch loaded; without, it starts at once on
    // the empty screens.
    std::unique_ptr<desktop::StateShow> show;
    bool showStarted = false;
    bool showReported = false;
    auto startShow = [&]() {
        showStarted = true;
        if (show->start()) return true;
        std::fprintf(stderr, "no transitions lead to \"%s\" from %s\n", options.showState.c_str(),
                     show->startState().c_str());
        return false;
    };
    if (!options.showState.empty()) {
        show = std::make_unique<desktop::StateShow>(options.showState);
        if (!watch && !startShow()) return 2;
    }
    // Headless until the launch is over: with a show, until it is shown and
    // has settled a while.
    constexpr auto kShowSettling = std::chrono::seconds(1);
    Clock::time_point shownAt{};

    const double intervalSeconds = director->getAnimationInterval();
    const auto interval = std::chrono::duration<double>(intervalSeconds);
    // A frame report measures from the first screen on: with a launch (or a
    // show) once it has settled, so that its own work is not counted.
    std::optional<desktop::FrameReport> frameReport;
    if (options.frameReportSeconds > 0) frameReport.emplace(intervalSeconds);
    bool frameReported = false;
    // What the window did over the report: frames drawn to it, pixels uploaded.
    uint64_t presentsBefore = 0, uploadedBefore = 0;
    auto printFrameReport = [&]() {
        std::printf("%s", frameReport->text().c_str());
        if (window)
            std::printf("zevolant: window: %llu frames drawn to it, %.2f frames' pixels uploaded\n",
                        static_cast<unsigned long long>(window->presents() - presentsBefore),
                        static_cast<double>(window->uploadedPixels() - uploadedBefore) /
                            std::max(1.0, static_cast<double>(options.frameWidth) * options.frameHeight));
        std::fflush(stdout);
    };
    Clock::time_point measureFrom{};
    bool measureFromKnown = !watch && !show;
    const bool untilReported = frameReport && options.runsUntilClosed();
    const bool untilLaunched = watch && !window && options.runsUntilClosed() && !untilReported;
    const auto launchDeadline = Clock::now() + desktop::LaunchWatch::kTimeLimit;
    const int frames = (window && options.runsUntilClosed()) || untilLaunched || untilReported
                           ? std::numeric_limits<int>::max()
                           : options.framesToRun(intervalSeconds);
    bool reported = false;
    const int shotFrame = options.screenshotAtFrame(intervalSeconds);
    bool shot = false;
    int status = 0;
    // Frames on time count; frames that work for the main thread brought
    // forward come in between and leave the count and the cadence alone.
    desktop::FrameWake wake;
    auto framesPresented = director->getTotalFrames();
    // The first frame comes at once: nothing was drawn yet to wait for.
    auto last = Clock::now();
    auto lastOnTime = last - std::chrono::duration_cast<Clock::duration>(interval);
    for (int frame = 0; frame < frames && !director->isEndRequested();) {
        const auto onTime = lastOnTime + std::chrono::duration_cast<Clock::duration>(interval);
        wake.waitUntil(last + desktop::FrameWake::kShortestFrame, wake.dueFor(last, onTime));
        const auto woken = Clock::now();
        const bool early = woken < onTime;
        if (!early) {
            lastOnTime = desktop::FrameWake::cadenceFrom(onTime, woken,
                                                         std::chrono::duration_cast<Clock::duration>(interval));
            ++frame;
        }
        if (window && !window->handleEvents()) {
            director->end();
            break;
        }
        if (windowDialogs) windowDialogs->update();
        const auto now = Clock::now();
        director->mainLoop(std::chrono::duration<double>(now - last).count());
        last = now;
        if (show && !showStarted && watch->isOver() && !startShow()) {
            status = 2;
            break;
        }
        if (show && showStarted && show->update() && !showReported) {
            showReported = true;
            shownAt = Clock::now();
            std::printf("zevolant: shows %s (from %s)\n", options.showState.c_str(), show->startState().c_str());
            std::fflush(stdout);
        }
        if (window) {
            // Only what the renderer drew again goes to the window; a frame
            // the director did not draw changed nothing.
            const bool drawn = director->getTotalFrames() != framesPresented;
            framesPresented = director->getTotalFrames();
            const engine::SoftwareRenderer::PixelBox& redrawn = drawing->lastRedrawn();
            window->present(drawing->frame(), drawn ? desktop::PresentPlan::Box{redrawn.x0, redrawn.y0, redrawn.x1,
                                                                               redrawn.y1}
                                                    : desktop::PresentPlan::Box{});
        }
        if (frameReport && !frameReported) {
            if (!measureFromKnown && (!watch || watch->isOver()) && (!show || showReported)) {
                measureFromKnown = true;
                measureFrom = Clock::now() + kShowSettling;
            }
            if (!frameReport->started() && measureFromKnown && !early && woken >= measureFrom) {
                frameReport->start(onTime);
                if (window) {
                    presentsBefore = window->presents();
                    uploadedBefore = window->uploadedPixels();
                }
            }
            if (early)
                frameReport->earlyFrameDone(woken, Clock::now());
            else
                frameReport->frameDone(onTime, woken, Clock::now());
            if (frameReport->started() && frameReport->seconds() >= options.frameReportSeconds) {
                frameReported = true;
                printFrameReport();
                if (untilReported) break;
            }
        }
        if (drawing && !shot && !early && frame == shotFrame) {
            shot = true;
            if (!writeScreenshot(*drawing, options.screenshotPath)) status = 1;
        }
        if (watch && watch->isOver() && !reported) {
            reported = true;
            std::printf("%s\n", watch->report().c_str());
            std::fflush(stdout);
            if (untilLaunched && !show) break;
        }
        if (untilLaunched && showReported && Clock::now() > shownAt + kShowSettling) break;
        if (untilLaunched && Clock::now() > launchDeadline) break;
        // Neither the launch nor the show settled in the launch's time: no report.
        if (untilReported && !frameReport->started() && Clock::now() > launchDeadline) break;
    }
    if (frameReport && !frameReported) {
        if (frameReport->started()) {
            printFrameReport();
        } else {
            std::fprintf(stderr, "zevolant: the run ended before the frame report began\n");
            if (untilReported) status = 1;
        }
    }
    if (show && !showReported)
        std::fprintf(stderr, "zevolant: %s was not reached before the run ended\n", options.showState.c_str());
    if (watch && !watch->isOver()) {
        std::fprintf(stderr, "%s\n", watch->report().c_str());
        if (untilLaunched || untilReported) status = 1;
    }
    if (drawing && !options.screenshotPath.empty() && !shot && !writeScreenshot(*drawing, options.screenshotPath))
        status = 1;
    engine::log("zevolant desktop host ran %llu frames", static_cast<unsigned long long>(director->getTotalFrames()));
    return status;
}

// A script's run: headless frames on the game's clock, one step after
// another, each alert held open for the script to answer. 0 when every step
// completed, 1 when one failed.
int runScript(const host::HostOptions& options, const desktop::HostScript& script, platform::DesktopDialogs& dialogs,
              desktop::LaunchWatch* watch) {
    engine::Director* director = engine::Director::getInstance();
    if (!director->getOpenGLView())
        director->setVisibleSize(
            engine::Size(static_cast<float>(options.frameWidth), static_cast<float>(options.frameHeight)));
    if (!director->getRunningScene()) director->runWithScene(engine::Scene::create());
    desktop::ScriptRunner::Options run;
    dialogs.setAlertAnswer(platform::DesktopDialogs::AlertAnswer::Open);
    run.dialogs = &dialogs;
    run.shotFolder = options.shotFolder;
    run.report = [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    };
    desktop::ScriptRunner runner(script, run);
    const int status = runner.run();
    if (watch && watch->isOver()) std::printf("%s\n", watch->report().c_str());
    engine::log("zevolant desktop host ran %llu frames", static_cast<unsigned long long>(director->getTotalFrames()));
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    host::HostOptions options;
    std::string error;
    if (!host::parseHostOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), host::hostUsage(argv[0]).c_str());
        return 2;
    }
    if (options.helpRequested) {
        std::printf("%s", host::hostUsage(argv[0]).c_str());
        return 0;
    }
    // Before the launch: a refusal after it would leave the launch's objects
    // to no frame's release.
    if (!options.showState.empty()) {
        const std::vector<std::string> states = desktop::StateShow::allStates();
        if (std::find(states.begin(), states.end(), options.showState) == states.end()) {
            std::fprintf(stderr, "no root-screen state \"%s\" to show\n", options.showState.c_str());
            return 2;
        }
    }
    const desktop::NetworkWarmUp networkWarmUp;
    desktop::HostScript script;
    if (!options.scriptPath.empty()) {
        if (!desktop::HostScript::load(options.scriptPath, script, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        // The game's time moves only with the script's frames; it starts now.
        engine::Clock::useVirtualClock(engine::Clock::nowMillis());
    }
    engine::Device::setDPI(options.dpi);
    if (options.renderThreads > 0) engine::SoftwareRenderer::setDefaultWorkers(options.renderThreads);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRootPath(options.resourceRoot.empty() ? std::string(ZV_BUILD_DIR) + "/" : options.resourceRoot);

    engine::log("zevolant desktop host starting, frame %dx%d", options.frameWidth, options.frameHeight);
    platform::DesktopSettings settings;
    if (!desktop::HostServices::settingsFor(options, settings, error)) {
        std::fprintf(stderr, "desktop settings: %s\n", error.c_str());
        return 2;
    }
    desktop::HostServices services(options.frameWidth, options.frameHeight, options.writablePath, settings);
    files->setWritablePath(services.writableFolder());
    // The server given is the stored one the launch reads, as a phone keeps it.
    if (!options.serverAddress.empty())
        engine::UserDefault::getInstance()->setStringForKey(zv::AppDelegate::kServerAddressKey, options.serverAddress);
    zv::AppDelegate::installAsApplication(zv::GameLaunch::hooks(), options.caFile);
    // With a server the game launches to its first screen; the watch began
    // before the launch did.
    std::unique_ptr<desktop::LaunchWatch> watch;
    if (!options.serverAddress.empty()) watch = std::make_unique<desktop::LaunchWatch>();
    const int status = platform::AppInitHook::launch([&options, &services, &watch, &script] {
        if (!options.scriptPath.empty()) return runScript(options, script, services.javaPart().dialogs(), watch.get());
        return runFrames(options, services.javaPart().dialogs(), watch.get());
    });
    watch.reset();
    // Leaving is going to the background: the span ends, for the next run's
    // session check.
    desktop::LaunchWatch::endActivitySpan();
    // Socket workers end before the process does.
    engine::network::SocketIO::getInstance()->shutdown();
    return status;
}
