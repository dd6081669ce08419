#include "desktop/Window.h"

#include "support/EngineFixture.h"

#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/renderer/FrameBuffer.h"
#include "engine/scene/Scene.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

extern char** environ;

namespace {

// The X and D-Bus libraries SDL's video loads keep some memory for the
// process, past SDL_Quit; the leak checker is not told about those.
struct SystemLibraryAllocations {
    SystemLibraryAllocations() {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();
#endif
    }
    ~SystemLibraryAllocations() {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    }
};

using testing_support::EngineFixture;

// An Xvfb display of the test's own, started on a free number it picks.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int fds[2];
        if (pipe(fds) != 0) return;
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", "800x1000x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        // Xvfb writes its display number when it accepts clients; 10 s at most.
        std::string number;
        pollfd wait{fds[0], POLLIN, 0};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (pid_ > 0 && std::chrono::steady_clock::now() < deadline && number.find('\n') == std::string::npos) {
            if (poll(&wait, 1, 100) <= 0) continue;
            char buffer[16];
            const ssize_t got = read(fds[0], buffer, sizeof buffer);
            if (got <= 0) break;
            number.append(buffer, static_cast<size_t>(got));
        }
        close(fds[0]);
        if (number.find('\n') != std::string::npos) display_ = ":" + number.substr(0, number.find('\n'));
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// The design is 540 x 960 points, one pixel a point; the window shows it at half size.
class WindowTest : public EngineFixture {
protected:
    WindowTest() : EngineFixture(engine::Size(540, 960)) {}

    void SetUp() override {
        // One display for the suite's tests, started by the first of them.
        static VirtualDisplay display;
        if (display.display().empty()) GTEST_SKIP() << "no Xvfb";
        setenv("DISPLAY", display.display().c_str(), 1);
        {
            SystemLibraryAllocations untracked;
            window = desktop::Window::open(desktop::Window::Options{540, 960, 0.5f, "test"});
        }
        ASSERT_NE(window, nullptr);
        // What the display itself sends first (shown, exposed, focus) is handled before the test's events.
        for (int i = 0; i < 20; ++i) {
            window->handleEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        auto* touches = engine::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
            seen.push_back("began " + where(touch));
            return true;
        };
        touches->onTouchMoved = [this](engine::Touch* touch, engine::Event*) { seen.push_back("moved " + where(touch)); };
        touches->onTouchEnded = [this](engine::Touch* touch, engine::Event*) { seen.push_back("ended " + where(touch)); };
        touches->onTouchCancelled = [this](engine::Touch*, engine::Event*) { seen.push_back("cancelled"); };
        director().getEventDispatcher()->addEventListenerWithFixedPriority(touches, 1);
        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](engine::KeyCode code, engine::Event*) {
            seen.push_back("key " + std::to_string(static_cast<int>(code)));
        };
        director().getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);
        for (const char* name : {"ZV_EVENT_APP_PAUSE", "ZV_EVENT_APP_RESUME"})
            director().getEventDispatcher()->addCustomEventListener(name, [this, name](engine::EventCustom*) {
                seen.push_back(name);
            });
    }
    void TearDown() override {
        SystemLibraryAllocations untracked;
        window.reset();
    }

    static std::string where(engine::Touch* touch) {
        return std::to_string(static_cast<int>(touch->getLocation().x)) + "," +
               std::to_string(static_cast<int>(touch->getLocation().y));
    }
    void button(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = window->windowId();
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }
    void motion(int x, int y, bool held) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = window->windowId();
        event.motion.state = held ? SDL_BUTTON_LMASK : 0;
        event.motion.x = x;
        event.motion.y = y;
        SDL_PushEvent(&event);
    }
    void key(SDL_Keycode code) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.type = type;
            event.key.windowID = window->windowId();
            event.key.keysym.sym = code;
            SDL_PushEvent(&event);
        }
    }
    void windowEvent(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = window->windowId();
        event.window.event = what;
        SDL_PushEvent(&event);
    }

    std::unique_ptr<desktop::Window> window;
    std::vector<std::string> seen;
};

// Window pixel (100, 200) at half size is frame pixel (200, 400), design (200, 560).
TEST_F(WindowTest, MouseAndKeysArriveAsATapAndTheBackKey) {
    EXPECT_EQ(window->scale(), 0.5f);
    button(SDL_MOUSEBUTTONDOWN, 100, 200);
    motion(110, 200, true);
    button(SDL_MOUSEBUTTONUP, 110, 200);
    key(SDLK_ESCAPE);
    key(SDLK_BACKSPACE);
    key(SDLK_a);
    EXPECT_TRUE(window->handleEvents());
    EXPECT_EQ(seen, (std::vector<std::string>{"began 200,560", "moved 220,560", "ended 220,560", "key 6", "key 6"}));
    EXPECT_FALSE(window->touchHeld());
}

TEST_F(WindowTest, NoTouchStaysHeldAfterAReleaseOutsideOrALostFocus) {
    button(SDL_MOUSEBUTTONDOWN, 100, 200);
    motion(0, 0, false);  // the button came up outside, unseen
    button(SDL_MOUSEBUTTONDOWN, 10, 20);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    window->handleEvents();
    EXPECT_EQ(seen, (std::vector<std::string>{"began 200,560", "ended 200,560", "began 20,920", "cancelled"}));
    EXPECT_FALSE(window->touchHeld());
}

TEST_F(WindowTest, MinimiseAndRestorePauseAndResumeAndClosingEndsTheRun) {
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_TRUE(window->handleEvents());
    EXPECT_EQ(seen, (std::vector<std::string>{"ZV_EVENT_APP_PAUSE", "ZV_EVENT_APP_RESUME"}));
    engine::FrameBuffer frame(540, 960);
    frame.clear(engine::Color4B(0, 128, 0, 255));
    {
        SystemLibraryAllocations untracked;  // the first texture loads the display's drawing libraries
        window->present(frame);
    }
    windowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_FALSE(window->handleEvents());
    EXPECT_TRUE(window->closed());
}

}  // namespace
