#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

struct Options {
    int frameWidth = 1080;
    int frameHeight = 1920;
    int frames = 10;
};

bool parseSize(const char* text, int& width, int& height) {
    return std::sscanf(text, "%dx%d", &width, &height) == 2 && width > 0 && height > 0;
}

// The frame loop on the wall clock: one frame per interval, each with the
// time that really passed, until the frame count is reached or the engine
// asks to end.
void runFrames(const Options& options) {
    engine::Director* director = engine::Director::getInstance();
    director->setVisibleSize(engine::Size(static_cast<float>(options.frameWidth), static_cast<float>(options.frameHeight)));
    if (!director->getRunningScene()) director->runWithScene(engine::Scene::create());
    using Clock = std::chrono::steady_clock;
    const auto interval = std::chrono::duration<double>(director->getAnimationInterval());
    auto last = Clock::now();
    for (int frame = 0; frame < options.frames && !director->isEndRequested(); ++frame) {
        std::this_thread::sleep_until(last + std::chrono::duration_cast<Clock::duration>(interval));
        const auto now = Clock::now();
        director->mainLoop(std::chrono::duration<double>(now - last).count());
        last = now;
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--frame-size" && value && parseSize(value, options.frameWidth, options.frameHeight)) {
            ++i;
        } else if (arg == "--frames" && value) {
            options.frames = std::atoi(value);
            ++i;
        } else {
            engine::log("unknown or incomplete option: %s", arg.c_str());
            return 2;
        }
    }
    engine::log("zevolant desktop host starting, frame %dx%d", options.frameWidth, options.frameHeight);
    runFrames(options);
    return 0;
}
