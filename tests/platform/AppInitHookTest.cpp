/*
 * Installs an application that notes its callbacks, then checks when AppInitHook makes it, what it
 * hears and when it ends. The notes vector of the fixture is written by the application and by the
 * frame loop alike, so one list shows the order across both. A test that needs an application
 * calls install() before appInit() or launch(), because the hook asks the factory it holds at that
 * moment.
 */
#include "platform/AppInitHook.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using platform::AppInitHook;

// Notes each callback the engine makes, and its own end.
class NotingApplication : public engine::Application {
public:
    NotingApplication(std::vector<std::string>& notes, bool launches) : notes_(notes), launches_(launches) {}
    ~NotingApplication() override { notes_.push_back("gone"); }
    void initGLContextAttrs() override { notes_.push_back("context"); }
    bool applicationDidFinishLaunching() override {
        notes_.push_back("launched");
        return launches_;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

private:
    std::vector<std::string>& notes_;
    bool launches_;
};

class AppInitHookTest : public testing::Test {
protected:
    // The factory is kept in the hook, not in the fixture, and captures this. Left in place, it
    // would refer to an ended fixture and would break the test that expects no factory at its
    // start.
    ~AppInitHookTest() override { AppInitHook::setFactory({}); }
    void install(bool launches = true) {
        AppInitHook::setFactory([this, launches] { return std::make_unique<NotingApplication>(notes, launches); });
    }
    engine::Application::FrameLoop loop(int code) {
        return [this, code] {
            // The lookup happens when the loop runs, not when it is built, so the note tells
            // whether the application was still registered during the frames.
            notes.push_back(engine::Application::getInstance() ? "frames" : "frames without application");
            return code;
        };
    }

    testing_support::LogCapture log;
    std::vector<std::string> notes;
};

TEST_F(AppInitHookTest, TheHookLogsItsLineAndMakesTheApplication) {
    install();
    std::unique_ptr<engine::Application> application = AppInitHook::appInit();
    ASSERT_NE(application, nullptr);
    EXPECT_EQ(engine::Application::getInstance(), application.get()) << "registered with the engine";
    EXPECT_TRUE(log.contains("D/main: app init"));
    EXPECT_TRUE(notes.empty()) << "nothing launched yet";
}

TEST_F(AppInitHookTest, LaunchRunsTheCallbacksThenTheFramesThenEndsTheApplication) {
    install();
    // 3 is the loop's own code, which launch() has to hand back unchanged.
    EXPECT_EQ(AppInitHook::launch(loop(3)), 3);
    EXPECT_EQ(notes, (std::vector<std::string>{"context", "launched", "frames", "gone"}));
    EXPECT_EQ(engine::Application::getInstance(), nullptr);
}

TEST_F(AppInitHookTest, AFailedLaunchRunsNoFrames) {
    install(false);
    // The loop would return 0, so the 1 can come only from the failed launch. "gone" in the notes
    // shows that the application is still ended on this path.
    EXPECT_EQ(AppInitHook::launch(loop(0)), 1);
    EXPECT_EQ(notes, (std::vector<std::string>{"context", "launched", "gone"}));
}

TEST_F(AppInitHookTest, WithoutAFactoryTheFramesRunAlone) {
    EXPECT_FALSE(AppInitHook::hasFactory());
    EXPECT_EQ(AppInitHook::appInit(), nullptr);
    EXPECT_TRUE(log.contains("AppInitHook: no application factory installed"));
    EXPECT_EQ(AppInitHook::launch(loop(0)), 0);
    EXPECT_EQ(notes, std::vector<std::string>{"frames without application"});

    // A factory that is there but returns null is a second case: hasFactory() says true, appInit()
    // still gives null, and the log line differs from the one for no factory.
    AppInitHook::setFactory([] { return std::unique_ptr<engine::Application>(); });
    EXPECT_TRUE(AppInitHook::hasFactory());
    EXPECT_EQ(AppInitHook::appInit(), nullptr);
    EXPECT_TRUE(log.contains("AppInitHook: the application factory made no application"));
}

}  // namespace
