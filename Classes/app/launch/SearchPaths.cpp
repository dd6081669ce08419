#include "app/launch/SearchPaths.h"

namespace zv {

std::vector<std::string> SearchPaths::forDevice(const std::string& deviceType) {
    const std::string d = "res/" + deviceType;
    // The avatars come in one size for every device; "res/audio" is listed twice as it always was.
    return {d,
            "res",
            "res/audio",
            d + "/matching-screen",
            d + "/common-images",
            d + "/home-screen",
            d + "/question-screen",
            d + "/settings-screen",
            d + "/powerups",
            d + "/powerup-screen",
            "res/audio",
            "res/avatars/iphone6plus",
            "res/orig/common-images",
            "res/quiz_img"};
}

}  // namespace zv
