/*
 * Shared helpers for gallery tests: they select the picture folders, make name lists and image
 * files, and read back from the container's child tags which cells show a picture and which an
 * hourglass. Folders must be set before a gallery or frame sprite is created, since pictures are
 * looked up through them.
 */
#pragma once

#include "core/config/Config.h"
#include "menus/Gallery.h"
#include "support/TestImages.h"

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace gallery_test {

// The resource folders of the big phone, as the game sets them.
inline void useBigPhoneResources() {
    const std::string d = "res/iphone6plus";
    // Folders are searched in order, so the device's own comes before the general one.
    engine::FileUtils::getInstance()->setSearchPaths({d, "res", "res/audio", d + "/common-images", d + "/settings-screen",
                                                      d + "/powerup-screen", d + "/home-screen"});
    zv::Config::getInstance()->setDeviceType("iphone6plus");
}

inline std::vector<std::string> names(size_t count, const std::string& prefix = "pic-") {
    std::vector<std::string> out;
    // names(2) gives "pic-0.png" and "pic-1.png"; a count of 0 gives an empty list.
    for (size_t i = 0; i < count; ++i) out.push_back(prefix + std::to_string(i) + ".png");
    return out;
}

// A small PNG at `path`.
inline void writePng(const std::string& path, int side = 40) {
    const test_images::Bytes png = test_images::makePng(side, side, 6);
    // Binary mode keeps newline translation from damaging the image bytes.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// Item tags present in the gallery's content, split by kind.
inline std::vector<int> pictureTags(const zv::Gallery& gallery) {
    std::vector<int> tags;
    for (engine::Node* child : gallery.getContainer()->getChildren())
        if (child->getTag() >= 0 && child->getTag() < zv::Gallery::kHourglassTagBase) tags.push_back(child->getTag());
    // Children need not be in tag order, and callers rely on front() being the lowest.
    std::sort(tags.begin(), tags.end());
    return tags;
}
inline size_t hourglassCount(const zv::Gallery& gallery) {
    size_t count = 0;
    for (engine::Node* child : gallery.getContainer()->getChildren())
        if (child->getTag() >= zv::Gallery::kHourglassTagBase) ++count;
    return count;
}

}  // namespace gallery_test
