#include "desktop/HostOptions.h"
#include "desktop/HostServices.h"
#include "desktop/ServerCheck.h"
#include "engine/app/Device.h"
#include "engine/app/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/network/SocketIO.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

// The frame loop on the wall clock: one frame per interval, each with the
// time that really passed, until the frame count is reached or the engine
// asks to end.
void runFrames(const host::HostOptions& options) {
    engine::Director* director = engine::Director::getInstance();
    director->setVisibleSize(engine::Size(static_cast<float>(options.frameWidth), static_cast<float>(options.frameHeight)));
    if (!director->getRunningScene()) director->runWithScene(engine::Scene::create());
    using Clock = std::chrono::steady_clock;
    const double intervalSeconds = director->getAnimationInterval();
    const auto interval = std::chrono::duration<double>(intervalSeconds);
    const int frames = options.framesToRun(intervalSeconds);
    auto last = Clock::now();
    for (int frame = 0; frame < frames && !director->isEndRequested(); ++frame) {
        std::this_thread::sleep_until(last + std::chrono::duration_cast<Clock::duration>(interval));
        const auto now = Clock::now();
        director->mainLoop(std::chrono::duration<double>(now - last).count());
        last = now;
    }
    engine::log("zevolant desktop host ran %llu frames", static_cast<unsigned long long>(director->getTotalFrames()));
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
    engine::Device::setDPI(options.dpi);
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
    if (const int code = desktop::ServerCheck::runIfAsked(options)) {
        desktop::ServerCheck::endActivitySpan();
        return code;
    }
    runFrames(options);
    // Leaving is going to the background: the span ends, for the next run's
    // session check.
    desktop::ServerCheck::endActivitySpan();
    // Socket workers end before the process does.
    engine::network::SocketIO::getInstance()->shutdown();
    return 0;
}
