#include "desktop/HostServices.h"
#include "engine/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Options {
    int frameWidth = 1080;
    int frameHeight = 1920;
    int frames = 10;
};

bool parseSize(const char* text, int& width, int& height) {
    return std::sscanf(text, "%dx%d", &width, &height) == 2 && width > 0 && height > 0;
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
    desktop::HostServices services(options.frameWidth, options.frameHeight);
    return 0;
}
