/*
 * Checks how a view fits a design resolution into its frame, and how the application and device
 * classes behave around it. The view tests set a frame, design and policy and compare the
 * resulting scale, visible area and view port with hand-computed numbers. The application tests
 * use a subclass that logs its callbacks, so their order can be compared as a list. Device
 * settings are static and outlast a test, so the tests that change them set them again at the end.
 */
#include "engine/app/Application.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/app/Device.h"
#include "engine/app/GLView.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using engine::GLView;
using engine::Rect;
using engine::ResolutionPolicy;
using engine::Size;
using engine::Vec2;

namespace {

// The RefPtr takes its reference before the pool is cleared; in the other order the new view could
// be destroyed before the caller gets it.
engine::RefPtr<GLView> makeView(float w, float h) {
    engine::RefPtr<GLView> view(GLView::createWithRect("Zevolant", Rect(0, 0, w, h), 1.0f));
    engine::AutoreleasePool::getInstance().clear();
    return view;
}

}  // namespace

// The frames of the device table with the design resolution each gets.
TEST(GLViewTest, DesignResolutionsGiveTheHandComputedVisibleSizes) {
    // For a 1080x2340 frame and a 1080x1920 design the ratios are 1 and 2340/1920 = 1.21875.
    // NO_BORDER takes the larger, so about 886.15 units of width show and the port is 1316.25
    // wide, starting at x = -118.125. SHOW_ALL takes the smaller and centres the port at y = (2340
    // - 1920) / 2 = 210. FIXED_WIDTH keeps 1 and shows 2340 units of height; FIXED_HEIGHT takes
    // 1.21875 and shows 886.15 units of width.
    const struct {
        const char* name;
        Size frame;
        Rect safeArea;  // empty: the whole frame
        Size design;    // empty: no design resolution
        ResolutionPolicy policy;
        Size visible;
        Vec2 origin;
        float scaleX, scaleY;
        Rect viewPort;
    } cases[] = {
        {"1080x1920, none", {1080, 1920}, {}, {}, ResolutionPolicy::UNKNOWN, {1080, 1920}, {0, 0}, 1, 1,
         {0, 0, 1080, 1920}},
        {"1440x2560, exact fit 1080x1920", {1440, 2560}, {}, {1080, 1920}, ResolutionPolicy::EXACT_FIT,
         {1080, 1920}, {0, 0}, 1440.0f / 1080, 2560.0f / 1920, {0, 0, 1440, 2560}},
        {"1080x2340 with a 1080x2208 safe area, show all", {1080, 2340}, {0, 66, 1080, 2208}, {1080, 2208},
         ResolutionPolicy::SHOW_ALL, {1080, 2208}, {0, 0}, 1, 1, {0, 66, 1080, 2208}},
        {"720x1280, none", {720, 1280}, {}, {}, ResolutionPolicy::UNKNOWN, {720, 1280}, {0, 0}, 1, 1,
         {0, 0, 720, 1280}},
        {"320x480, exact fit 640x960", {320, 480}, {}, {640, 960}, ResolutionPolicy::EXACT_FIT, {640, 960},
         {0, 0}, 0.5f, 0.5f, {0, 0, 320, 480}},
        {"1080x2340, no border 1080x1920", {1080, 2340}, {}, {1080, 1920}, ResolutionPolicy::NO_BORDER,
         {1080 / 1.21875f, 1920}, {(1080 - 1080 / 1.21875f) / 2, 0}, 1.21875f, 1.21875f,
         {(1080 - 1080 * 1.21875f) / 2, 0, 1080 * 1.21875f, 2340}},
        {"1080x2340, show all 1080x1920", {1080, 2340}, {}, {1080, 1920}, ResolutionPolicy::SHOW_ALL,
         {1080, 1920}, {0, 0}, 1, 1, {0, 210, 1080, 1920}},
        {"1080x2340, fixed width 1080x1920", {1080, 2340}, {}, {1080, 1920}, ResolutionPolicy::FIXED_WIDTH,
         {1080, 2340}, {0, 0}, 1, 1, {0, 0, 1080, 2340}},
        {"1080x2340, fixed height 1080x1920", {1080, 2340}, {}, {1080, 1920}, ResolutionPolicy::FIXED_HEIGHT,
         {1080 / 1.21875f, 1920}, {0, 0}, 1.21875f, 1.21875f, {0, 0, 1080, 2340}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = makeView(c.frame.width, c.frame.height);
        EXPECT_EQ(view->getFrameSize(), c.frame);
        EXPECT_EQ(view->getSafeAreaRect(), Rect(Vec2(), c.frame));
        // Setters are skipped for rows with an empty safe area or the UNKNOWN policy, so those
        // rows check what a new view starts with.
        if (c.safeArea.size.width > 0) view->setSafeAreaRect(c.safeArea);
        if (c.policy != ResolutionPolicy::UNKNOWN)
            view->setDesignResolutionSize(c.design.width, c.design.height, c.policy);
        EXPECT_EQ(view->getResolutionPolicy(), c.policy);
        const Size visible = view->getVisibleSize();
        EXPECT_FLOAT_EQ(visible.width, c.visible.width);
        EXPECT_FLOAT_EQ(visible.height, c.visible.height);
        EXPECT_FLOAT_EQ(view->getVisibleOrigin().x, c.origin.x);
        EXPECT_FLOAT_EQ(view->getVisibleOrigin().y, c.origin.y);
        EXPECT_FLOAT_EQ(view->getScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(view->getScaleY(), c.scaleY);
        const Rect port = view->getViewPortRect();
        EXPECT_FLOAT_EQ(port.origin.x, c.viewPort.origin.x);
        EXPECT_FLOAT_EQ(port.origin.y, c.viewPort.origin.y);
        EXPECT_FLOAT_EQ(port.size.width, c.viewPort.size.width);
        EXPECT_FLOAT_EQ(port.size.height, c.viewPort.size.height);
        if (c.safeArea.size.width > 0) {
            EXPECT_EQ(view->getSafeAreaRect(), c.safeArea);
        }
    }
}

// The visible size must be exactly the design numbers, hence EXPECT_EQ: scaling by a quotient such
// as 1234/1080 and dividing again could land just off 1080.
TEST(GLViewTest, ExactFitAndShowAllShowTheDesignSizeExactly) {
    // Sizes whose quotients are not exact in binary.
    auto view = makeView(1234, 2345);
    view->setDesignResolutionSize(1080, 1920, ResolutionPolicy::EXACT_FIT);
    EXPECT_EQ(view->getVisibleSize(), Size(1080, 1920));
    view->setDesignResolutionSize(1079, 2207, ResolutionPolicy::SHOW_ALL);
    EXPECT_EQ(view->getVisibleSize(), Size(1079, 2207));
    EXPECT_EQ(view->getDesignResolutionSize(), Size(1079, 2207));
}

TEST(GLViewTest, FrameChangesFitTheDesignAgainAndBadDesignsAreRefused) {
    auto view = makeView(320, 480);
    view->setDesignResolutionSize(640, 960, ResolutionPolicy::EXACT_FIT);
    // The scale goes from 320/640 = 0.5 to 640/640 = 1 without another call to
    // setDesignResolutionSize, so the view has to remember its design and policy.
    view->setFrameSize(640, 960);
    EXPECT_FLOAT_EQ(view->getScaleX(), 1);
    EXPECT_EQ(view->getVisibleSize(), Size(640, 960));
    // One zero side is enough for a refusal, and the earlier policy stays in place.
    view->setDesignResolutionSize(0, 960, ResolutionPolicy::SHOW_ALL);
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::EXACT_FIT);
    view->setDesignResolutionSize(0, 0, ResolutionPolicy::UNKNOWN);
    EXPECT_EQ(view->getVisibleSize(), Size(640, 960));
    EXPECT_EQ(view->getDesignResolutionSize(), Size(640, 960));
}

TEST(GLViewTest, ViewSettingsAreRecorded) {
    auto view = makeView(540, 1104);
    EXPECT_EQ(view->getViewName(), "Zevolant");
    EXPECT_EQ(view->getFrameZoomFactor(), 1.0f);
    EXPECT_EQ(view->getProjection(), engine::Projection::THREE_D);
    view->setProjection(engine::Projection::TWO_D);
    EXPECT_EQ(view->getProjection(), engine::Projection::TWO_D);

    engine::GLContextAttrs attrs;
    attrs.depthBits = 16;
    GLView::setGLContextAttrs(attrs);
    EXPECT_EQ(GLView::getGLContextAttrs().depthBits, 16);
    GLView::setGLContextAttrs(engine::GLContextAttrs());

    engine::Device::setKeepScreenOn(true);
    EXPECT_TRUE(engine::Device::isKeepScreenOn());
    engine::Device::setKeepScreenOn(false);
}

namespace {

// Logs the overridden callbacks in calls and returns a launch result chosen by the test. The list
// is public so that the loop function can add its own entry.
class RecordingApp : public engine::Application {
public:
    explicit RecordingApp(bool launchResult) : launchResult_(launchResult) {}
    bool applicationDidFinishLaunching() override {
        calls.push_back("launch");
        // Set before the result is returned, so the interval holds even when the launch reports
        // failure; the failed-launch test relies on that.
        setAnimationInterval(1.0 / 60);
        return launchResult_;
    }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
    void initGLContextAttrs() override {
        calls.push_back("attrs");
        engine::GLContextAttrs attrs;
        attrs.multisamplingCount = 0;
        engine::GLView::setGLContextAttrs(attrs);
    }
    std::vector<std::string> calls;

private:
    bool launchResult_;
};

}  // namespace

TEST(ApplicationTest, RunAsksForTheContextThenLaunchesThenRunsTheLoop) {
    RecordingApp app(true);
    EXPECT_EQ(engine::Application::getInstance(), &app);
    // The loop function itself makes the background and foreground calls, in place of a platform,
    // so they follow "loop" in the list. Its return value, 7, comes back as the result of run().
    const int code = app.run([&app] {
        app.calls.push_back("loop");
        app.applicationDidEnterBackground();
        app.applicationWillEnterForeground();
        return 7;
    });
    EXPECT_EQ(code, 7);
    EXPECT_TRUE(app.hasLaunched());
    EXPECT_EQ(app.calls, (std::vector<std::string>{"attrs", "launch", "loop", "background", "foreground"}));
    EXPECT_DOUBLE_EQ(app.getAnimationInterval(), 1.0 / 60);
}

TEST(ApplicationTest, AFailedLaunchEndsTheRunWithoutTheLoop) {
    {
        // The inner scope destroys the application, so the check after it can see that the
        // registered instance is gone.
        RecordingApp app(false);
        bool looped = false;
        EXPECT_EQ(app.run([&looped] {
            looped = true;
            return 0;
        }),
                  1);
        EXPECT_FALSE(looped);
        EXPECT_FALSE(app.hasLaunched());
        app.setAnimationInterval(0);  // ignored
        EXPECT_DOUBLE_EQ(app.getAnimationInterval(), 1.0 / 60);
    }
    EXPECT_EQ(engine::Application::getInstance(), nullptr);
}

TEST(ApplicationTest, OpenURLRecordsAndLogsAURLAndRefusesAnythingElse) {
    testing_support::LogCapture log;
    RecordingApp app(true);
    struct Case {
        std::string url;
        bool opened;
    } cases[] = {
        {"https://zevolant.example/faq?x=1", true},
        {"mailto:help@zevolant.example", true},
        {"market://details?id=app", true},
        {"", false},
        {"no scheme here", false},
        {":nothing", false},
        {"1http://x", false},
        {"https://a b", false},
        {"https://x\n; rm -rf ~", false},
        {"$(touch /tmp/zv-pwned):x", false},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(app.openURL(c.url), c.opened);
        // Refused strings stay out of the expected list, so the final comparison also shows that
        // they are not recorded and that order is kept.
        if (c.opened) {
            expected.push_back(c.url);
            EXPECT_TRUE(log.contains("Application: open URL " + c.url));
        }
    }
    EXPECT_EQ(app.getOpenedURLs(), expected);
    EXPECT_TRUE(log.contains("Application: not a URL to open"));
}

TEST(DeviceTest, DotsPerInchAre160UnlessSetToAPositiveNumber) {
    testing_support::LogCapture log;
    EXPECT_EQ(engine::Device::getDPI(), engine::Device::kDefaultDPI);
    EXPECT_EQ(engine::Device::kDefaultDPI, 160);
    engine::Device::setDPI(326);
    EXPECT_EQ(engine::Device::getDPI(), 326);
    // After a refusal the last good value, 326, stays; the setting does not fall back to the
    // default.
    for (int bad : {0, -160}) {
        engine::Device::setDPI(bad);
        EXPECT_EQ(engine::Device::getDPI(), 326);
    }
    EXPECT_TRUE(log.contains("Device: -160 dots per inch refused"));
    engine::Device::setDPI(engine::Device::kDefaultDPI);
}
