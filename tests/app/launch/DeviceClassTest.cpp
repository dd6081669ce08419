/*
 * Checks how a frame size and a safe area decide the device type, its resource folder, the design
 * resolution and the adaptation flag. One table drives two tests: the first asks
 * zv::DeviceClass::forFrame() directly, the second runs zv::AppDelegate::setUpDevice() on a view
 * of the same size and reads the outcome back from the config, the view, the search paths and the
 * log. The config is a singleton that outlives a test, so the fixture notes its device type first
 * and puts it back afterwards. A separate test pins the full order of the search folders.
 */
#include "app/launch/DeviceClass.h"

#include "core/config/Config.h"
#include "app/launch/AppDelegate.h"
#include "app/launch/SearchPaths.h"
#include "support/EngineFixture.h"

#include "engine/app/GLView.h"
#include "engine/storage/FileUtils.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::ResolutionPolicy;

struct DeviceCase {
    engine::Size frame;
    engine::Size safeArea;  // zero: the whole frame
    const char* deviceType;
    engine::Size design;  // zero: no design resolution, the frame stands
    // With kNone here the design column is not compared with the device's own design resolution.
    ResolutionPolicy policy;
    bool needAdaptation;
};

// GoogleTest prints the parameter through this operator, so a failing row is named by its sizes,
// such as "1080x2340 safe 1080x2214", and not by raw bytes.
std::ostream& operator<<(std::ostream& out, const DeviceCase& c) {
    out << c.frame.width << "x" << c.frame.height;
    if (c.safeArea.width > 0) out << " safe " << c.safeArea.width << "x" << c.safeArea.height;
    return out;
}

constexpr ResolutionPolicy kNone = ResolutionPolicy::UNKNOWN;
constexpr ResolutionPolicy kExactFit = ResolutionPolicy::EXACT_FIT;
constexpr ResolutionPolicy kShowAll = ResolutionPolicy::SHOW_ALL;
const engine::Size kWhole;
// Its ratio, 1080 / 1920 = 0.5625, is what the 0.001 in the rows is measured from: 1441 / 2560 is
// off by 0.0004 and gets this design, 1443 / 2560 is off by 0.0012 and does not.
const engine::Size kFullHd(1080, 1920);

// Every row of the device table, in its order, and the edges between rows.
const DeviceCase kDevices[] = {
    {{320, 480}, kWhole, "iphone4s", {640, 960}, kExactFit, false},
    {{640, 960}, kWhole, "iphone4s", {}, kNone, false},
    {{639.6f, 960.4f}, kWhole, "iphone4s", {}, kNone, false},  // rounds to 640 x 960
    {{480, 800}, kWhole, "iphone4s", {}, kNone, true},
    {{640, 960.5f}, kWhole, "iphone6", {}, kNone, true},  // rounds to 961
    {{768, 1024}, kWhole, "iphone6", {}, kNone, true},
    {{600, 1024}, kWhole, "iphone6", {}, kNone, true},
    {{640, 1136}, kWhole, "iphone5", {}, kNone, false},
    {{600, 1100}, kWhole, "iphone5", {}, kNone, true},
    {{750, 1334}, kWhole, "iphone6", {}, kNone, false},
    {{749.5f, 1333.5f}, kWhole, "iphone6", {}, kNone, false},  // halves away from zero
    {{720, 1280}, kWhole, "iphone6", {}, kNone, true},
    {{720, 1280}, {720, 1200}, "iphone6", {}, kNone, true},  // the height rule comes first
    {{1536, 2048}, kWhole, "iphone6plus", {}, kNone, false},
    {{1080, 1920}, kWhole, "iphone6plus", {}, kNone, false},
    {{1080, 1920}, {1080, 1800}, "iphone6plus", {}, kNone, false},
    {{1242, 2208}, kWhole, "iphone6plus", kFullHd, kExactFit, false},
    {{1080, 2340}, {1080, 2214}, "iphone6plus", {1080, 2214}, kShowAll, true},
    {{1080.2f, 2339.7f}, {1079.5f, 2213.4f}, "iphone6plus", {1080, 2213}, kShowAll, true},
    {{1440, 2560}, kWhole, "iphone6plus", kFullHd, kExactFit, false},
    {{1441, 2560}, kWhole, "iphone6plus", kFullHd, kExactFit, false},  // 0.56289: within 0.001
    {{1443, 2560}, kWhole, "iphone6plus", {}, kNone, true},            // 0.56367: not
    {{1200, 2000}, kWhole, "iphone6plus", {}, kNone, true},
    {{1440, 3040}, kWhole, "iphone6plus", {}, kNone, true},
};

// The answer font is 0.35 of the answer button's height in the device's
// own pictures (80, 101, 118 and 170 pixels high).
int answerFontSize(const std::string& deviceType) {
    // The product is cut, not rounded: 170 * 0.35 = 59.5 gives 59 and 118 * 0.35 = 41.3 gives 41.
    if (deviceType == "iphone6plus") return 59;
    if (deviceType == "iphone6") return 41;
    if (deviceType == "iphone4s") return 28;
    // In the table this is left for iphone5: 101 * 0.35 = 35.35.
    return 35;
}

class DeviceClassTest : public testing_support::EngineFixture, public testing::WithParamInterface<DeviceCase> {
protected:
    DeviceClassTest() : savedDeviceType(zv::Config::getInstance()->getDeviceType()) {}
    ~DeviceClassTest() override {
        zv::Config* config = zv::Config::getInstance();
        // An empty saved type is not written back; the type the test set then stays in the config.
        if (!savedDeviceType.empty()) config->setDeviceType(savedDeviceType);
        config->needAdaptation = false;
    }

    std::string savedDeviceType;
};

TEST_P(DeviceClassTest, FrameAndSafeAreaGiveTheDeviceClass) {
    const DeviceCase& c = GetParam();
    // A row without a safe area passes the frame twice. Where the safe area does give the design,
    // it is rounded as well: 1079.5 x 2213.4 is expected as 1080 x 2213.
    const engine::Size safe = c.safeArea.width > 0 ? c.safeArea : c.frame;
    const zv::DeviceClass device = zv::DeviceClass::forFrame(c.frame, safe);
    EXPECT_EQ(device.deviceType, c.deviceType);
    EXPECT_EQ(device.policy, c.policy);
    // Without a policy the row's design is an empty placeholder, so there is nothing to compare it
    // with.
    if (c.policy != kNone) {
        EXPECT_EQ(device.designResolution, c.design);
    }
    EXPECT_EQ(device.needAdaptation, c.needAdaptation);
    EXPECT_EQ(device.resourceFolder(), std::string("res/") + c.deviceType);
}

TEST_P(DeviceClassTest, TheLaunchSetsViewSearchPathsAndFonts) {
    const DeviceCase& c = GetParam();
    engine::GLView* view = engine::GLView::createWithRect("test", engine::Rect(0, 0, c.frame.width, c.frame.height));
    // The safe area starts at the origin, so it differs from the frame in its size alone.
    if (c.safeArea.width > 0) view->setSafeAreaRect(engine::Rect(0, 0, c.safeArea.width, c.safeArea.height));
    // Starting from the opposite value proves that the launch writes the flag in both directions;
    // a launch that left it alone would fail on each row.
    zv::Config::getInstance()->needAdaptation = !c.needAdaptation;

    zv::AppDelegate::setUpDevice(*view);

    zv::Config* config = zv::Config::getInstance();
    EXPECT_EQ(config->getDeviceType(), c.deviceType);
    EXPECT_EQ(config->needAdaptation, c.needAdaptation);
    EXPECT_EQ(view->getResolutionPolicy(), c.policy);
    // Without a policy the view must still report its frame, so 768 x 1024 stays as it is, while
    // 320 x 480 becomes 640 x 960.
    EXPECT_EQ(view->getDesignResolutionSize(), c.policy == kNone ? c.frame : c.design);
    const std::vector<std::string>& paths = engine::FileUtils::getInstance()->getSearchPaths();
    // front() on an empty vector is undefined, so the test has to stop here if no path was set.
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(paths.front(), std::string("res/") + c.deviceType);
    // Comparing the whole list also catches paths left over from an earlier row.
    EXPECT_EQ(paths, zv::SearchPaths::forDevice(c.deviceType));
    EXPECT_EQ(config->fonts.answerFont.fontSize, answerFontSize(c.deviceType));
    EXPECT_TRUE(log().contains(std::string("--- device res: res/") + c.deviceType));
    EXPECT_TRUE(log().contains(std::string("--- need adoptation: ") + (c.needAdaptation ? "1" : "0")));
}

INSTANTIATE_TEST_SUITE_P(Table, DeviceClassTest, testing::ValuesIn(kDevices));

// The whole list is compared, so order and repeats count: "res/audio" is expected twice, and the
// avatars come from the iphone6plus folder even for an iphone5.
TEST(SearchPathsTest, TheDeviceFolderFirstAndTheSharedFoldersAfter) {
    EXPECT_EQ(zv::SearchPaths::forDevice("iphone5"),
              (std::vector<std::string>{"res/iphone5", "res", "res/audio", "res/iphone5/matching-screen",
                                        "res/iphone5/common-images", "res/iphone5/home-screen",
                                        "res/iphone5/question-screen", "res/iphone5/settings-screen",
                                        "res/iphone5/powerups", "res/iphone5/powerup-screen", "res/audio",
                                        "res/avatars/iphone6plus", "res/orig/common-images", "res/quiz_img"}));
}

}  // namespace
