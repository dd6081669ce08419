/*
 * Runs the desktop window against a real SDL video driver on a private virtual display. Tests push
 * synthetic SDL events into the queue, one handleEvents() call drains them, and listeners on the
 * engine's dispatcher append what reached the game to a shared log that is compared as text. Frame
 * presentation is checked through counters of presents and uploaded pixels. A second fixture keeps
 * native alerts open and checks how the panel drawn over the scene answers them. Window pixels
 * count from the top left and design points from the bottom left, so most expected values involve
 * a doubling and a flip.
 */
#include "desktop/Window.h"

#include "desktop/AlertPanel.h"

#include "support/EngineFixture.h"

#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/renderer/FrameBuffer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/ui/EditBox.h"
#include "platform/JavaCallbacks.h"
#include "platform/JavaClasses.h"
#include "platform/JniHelper.h"
#include "platform/desktop/DesktopDialogs.h"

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

// POSIX leaves it to the program to declare this; the spawned display server gets the test's own
// environment through it.
extern char** environ;

namespace {

// The X and D-Bus libraries SDL's video loads keep some memory for the
// process, past SDL_Quit; the leak checker is not told about those.
struct SystemLibraryAllocations {
    // A scope guard: what this thread allocates while an instance lives is not reported as a leak.
    // The calls nest, so each disable must be matched by one enable, which the destructor ensures
    // even when an assertion returns early. Without the address sanitizer both bodies are empty.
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
    // Starts the server and blocks until it reports its number or about 10 s pass. On a failure
    // the display name stays empty, which SetUp takes as the sign to skip.
    VirtualDisplay() {
        int fds[2];
        if (pipe(fds) != 0) return;
        // The server is told the pipe's write end by its descriptor number. It can use that
        // descriptor because pipe() does not mark it close-on-exec, so it survives into the child.
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", "800x1000x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        // argv points into the strings of args, so args must stay alive and unchanged until the
        // spawn call has returned.
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        // pid_ is put back to -1 on a failed spawn, so that neither the wait loop below nor the
        // destructor acts on a process that was never started.
        if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The parent's copy of the write end has to go before reading: while it is open, the read
        // end would not report end of file if the server died, and the loop would run to its
        // deadline.
        close(fds[1]);
        // Xvfb writes its display number when it accepts clients; 10 s at most.
        std::string number;
        pollfd wait{fds[0], POLLIN, 0};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Polling in slices of 100 ms lets the deadline be checked even when nothing arrives. The
        // number may come in pieces, so bytes are collected until the newline: "99\n" gives the
        // display ":99".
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
    // The wait after the signal reaps the child, so it does not stay behind as a zombie. As the
    // only instance is a function's static, this runs at program exit, after the tests' windows
    // are closed.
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

    // Opens the window, lets its start-up events pass, and only then adds the recording listeners,
    // so a test starts with an empty log. TearDown runs after a skip too; resetting the still
    // empty window pointer does nothing.
    void SetUp() override {
        // One display for the suite's tests, started by the first of them.
        static VirtualDisplay display;
        if (display.display().empty()) GTEST_SKIP() << "no Xvfb";
        // SDL picks its display from this variable when its video starts, so it must be set before
        // the window opens. The last argument replaces a display the developer's session may
        // already have set.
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
        // Returning true claims the touch; without that the moved, ended and cancelled callbacks
        // below would not be called for it.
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
    // The Java handlers are cleared first, since the one a derived fixture installs captures this
    // fixture and writes to its log.
    void TearDown() override {
        platform::clearJavaCallbackHandlers();
        SystemLibraryAllocations untracked;
        window.reset();
    }

    // Coordinates are cut to whole points, which keeps the expected strings free of float
    // formatting.
    static std::string where(engine::Touch* touch) {
        return std::to_string(static_cast<int>(touch->getLocation().x)) + "," +
               std::to_string(static_cast<int>(touch->getLocation().y));
    }
    // Takes window pixels, not design points. SDL_PushEvent copies the event into the queue, so
    // the local may go out of scope; nothing reaches the game before the next handleEvents().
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
    // The state mask says which buttons are down during the move. Passing held as false after a
    // press imitates a release that happened where the window could not see it.
    void motion(int x, int y, bool held) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = window->windowId();
        event.motion.state = held ? SDL_BUTTON_LMASK : 0;
        event.motion.x = x;
        event.motion.y = y;
        SDL_PushEvent(&event);
    }
    // Queues a press and a release, but the log gets one entry at most, because the fixture
    // listens for presses only.
    void key(SDL_Keycode code) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.type = type;
            event.key.windowID = window->windowId();
            event.key.keysym.sym = code;
            SDL_PushEvent(&event);
        }
    }
    // The event holds its text in a fixed array, so a longer string is cut to fit with its
    // terminator kept.
    void typed(const char* text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = window->windowId();
        SDL_strlcpy(event.text.text, text, sizeof event.text.text);
        SDL_PushEvent(&event);
    }
    // A click at a design point (one frame pixel a point, the window at half size).
    void click(const engine::Vec2& design) {
        // Halves both axes and flips y: design (20, 920) becomes window pixel (10, 20). Odd
        // coordinates lose half a pixel to truncation, so a click can land up to a point or so off
        // its target.
        const int x = static_cast<int>(design.x / 2), y = static_cast<int>((960 - design.y) / 2);
        button(SDL_MOUSEBUTTONDOWN, x, y);
        button(SDL_MOUSEBUTTONUP, x, y);
    }
    void windowEvent(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = window->windowId();
        event.window.event = what;
        SDL_PushEvent(&event);
    }

    std::unique_ptr<desktop::Window> window;
    // What reached the game, in order: touches, key presses, pause and resume, and in the dialog
    // tests the dismissals.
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
    // A letter key on its own must leave no entry in the log, whereas Escape and Backspace both
    // arrive as key code 6.
    key(SDLK_a);
    EXPECT_TRUE(window->handleEvents());
    EXPECT_EQ(seen, (std::vector<std::string>{"began 200,560", "moved 220,560", "ended 220,560", "key 6", "key 6"}));
    EXPECT_FALSE(window->touchHeld());
}

TEST_F(WindowTest, NoTouchStaysHeldAfterAReleaseOutsideOrALostFocus) {
    button(SDL_MOUSEBUTTONDOWN, 100, 200);
    // The lost release is noticed from a move with no button down. The touch then ends at its last
    // known point, (200, 560), and not at the pointer's new place.
    motion(0, 0, false);  // the button came up outside, unseen
    button(SDL_MOUSEBUTTONDOWN, 10, 20);
    // Losing the focus cancels the held touch instead of ending it, so a button under it would not
    // count as tapped.
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    window->handleEvents();
    EXPECT_EQ(seen, (std::vector<std::string>{"began 200,560", "ended 200,560", "began 20,920", "cancelled"}));
    EXPECT_FALSE(window->touchHeld());
}

TEST_F(WindowTest, MinimiseAndRestorePauseAndResumeAndClosingEndsTheRun) {
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    // A repeated minimise must not pause twice: the log below holds a single pause before the
    // resume.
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

TEST_F(WindowTest, AFrameGoesUpOnlyWhereItChangedAndAnUnchangedOneIsNotShownAgain) {
    engine::FrameBuffer frame(540, 960);
    frame.clear(engine::Color4B(0, 128, 0, 255));
    constexpr uint64_t kWhole = 540 * 960;
    SystemLibraryAllocations untracked;  // the first texture loads the display's drawing libraries
    // Without a box the whole frame goes up, 540 * 960 = 518400 pixels.
    window->present(frame);
    EXPECT_EQ(window->presents(), 1u);
    EXPECT_EQ(window->uploadedPixels(), kWhole);

    // An empty box means nothing changed, so neither counter moves, however often it is presented.
    window->present(frame, desktop::PresentPlan::Box{});
    window->present(frame, desktop::PresentPlan::Box{});
    EXPECT_EQ(window->presents(), 1u);
    EXPECT_EQ(window->uploadedPixels(), kWhole);

    // The box is two corners, not a corner and a size: 110 - 10 = 100 wide and 70 - 20 = 50 high,
    // so 5000 more pixels go up.
    window->present(frame, desktop::PresentPlan::Box{10, 20, 110, 70});
    EXPECT_EQ(window->presents(), 2u);
    EXPECT_EQ(window->uploadedPixels(), kWhole + 100 * 50);

    // Uncovered, the window is drawn again from what its texture holds.
    windowEvent(SDL_WINDOWEVENT_EXPOSED);
    window->handleEvents();
    window->present(frame, desktop::PresentPlan::Box{});
    EXPECT_EQ(window->presents(), 3u);
    EXPECT_EQ(window->uploadedPixels(), kWhole + 100 * 50);

    // A frame of another size needs a texture of its own, filled whole.
    engine::FrameBuffer larger(600, 960);
    larger.clear(engine::Color4B(0, 0, 128, 255));
    // The box names one pixel, yet all 576000 go up, because the new texture holds nothing from
    // earlier frames to build on.
    window->present(larger, desktop::PresentPlan::Box{0, 0, 1, 1});
    EXPECT_EQ(window->presents(), 4u);
    EXPECT_EQ(window->uploadedPixels(), kWhole + 100 * 50 + 600 * 960);
}

}  // namespace

namespace {

// The desktop Java part's dialogs left open, as a windowed host runs them.
class WindowDialogsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A skip or a fatal failure in the base returns only from the base's own function. Without
        // this check the code below would dereference a window that may be null.
        if (IsSkipped() || HasFatalFailure()) return;
        platform::DesktopDialogs::Settings settings;
        // Left open, an alert waits for an answer, which here has to come from a click on the
        // panel.
        settings.alertAnswer = platform::DesktopDialogs::AlertAnswer::Open;
        dialogs = std::make_unique<platform::DesktopDialogs>(settings, [](const char*, const std::string&) {});
        panel = std::make_unique<desktop::AlertPanel>(*dialogs, *window);
        platform::setAlertDidDismissHandler([this](const std::string& id, int code) {
            seen.push_back("dismissed " + id + " " + std::to_string(code));
        });
    }
    // The panel was built from references to the dialogs and the window, so it goes first, then
    // the dialogs, and the base closes the window last.
    void TearDown() override {
        panel.reset();
        dialogs.reset();
        WindowTest::TearDown();
    }
    // Shows an alert by the same Java call the game side would make and returns the alert's id,
    // which the dismissal later carries. An empty caption leaves that button out.
    static std::string show(const std::string& negative, const std::string& positive, const std::string& neutral) {
        platform::JniMethodInfo info;
        EXPECT_TRUE(platform::JniHelper::getStaticMethodInfo(
            info, platform::java::kNativeAlertClass, "showNativeAlert",
            "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)"
            "Ljava/lang/String;"));
        using platform::JniHelper;
        const platform::JavaValue args[] = {JniHelper::newStringUTF("Leave the game?"),
                                            JniHelper::newStringUTF("Your points are kept."),
                                            JniHelper::newStringUTF(negative), JniHelper::newStringUTF(positive),
                                            JniHelper::newStringUTF(neutral)};
        return JniHelper::callStaticStringMethod(info, args).value_or("<failed>");
    }
    static engine::Vec2 centre(const engine::Rect& rect) { return engine::Vec2(rect.getMidX(), rect.getMidY()); }

    std::unique_ptr<platform::DesktopDialogs> dialogs;
    std::unique_ptr<desktop::AlertPanel> panel;
};

TEST_F(WindowDialogsTest, AClickOnAnAlertButtonAnswersWithItsCode) {
    const int codes[] = {platform::DesktopDialogs::kPositiveButton, platform::DesktopDialogs::kNegativeButton,
                         platform::DesktopDialogs::kNeutralButton};
    for (const int code : codes) {
        SCOPED_TRACE(code);
        // Each pass shows a fresh alert with its own id, so the log must hold just this pass's
        // dismissal.
        seen.clear();
        const std::string id = show("No", "Yes", "Later");
        panel->update();
        ASSERT_TRUE(panel->shown());
        EXPECT_EQ(panel->shownAlertId(), id);
        const engine::Rect rect = panel->buttonRect(code);
        ASSERT_GT(rect.size.width, 0);
        // The button is drawn where it is clicked, over the scene.
        useSoftwareRenderer();
        render();
        // Left of its caption.
        const engine::Color4B drawn = pixel(static_cast<int>(rect.getMinX()) + 3, static_cast<int>(960 - rect.getMidY()));
        EXPECT_EQ(drawn, engine::Color4B(40, 110, 200, 255));
        click(centre(rect));
        window->handleEvents();
        step();
        EXPECT_EQ(seen, (std::vector<std::string>{"dismissed " + id + " " + std::to_string(code)}));
        // The panel follows the list of open alerts only when updated; this call takes it down and
        // empties the overlay.
        panel->update();
        EXPECT_FALSE(panel->shown());
        EXPECT_EQ(director().getOverlayNode(), nullptr);
    }
}

TEST_F(WindowDialogsTest, WhileTheAlertIsUpOtherClicksReachNoGameButtonAndThenTheyDoAgain) {
    show("", "OK", "");
    panel->update();
    ASSERT_TRUE(panel->shown());
    // A button the alert does not have is given a rectangle of zero width.
    EXPECT_EQ(panel->buttonRect(platform::DesktopDialogs::kNegativeButton).size.width, 0);
    click(engine::Vec2(20, 920));  // outside the panel
    click(engine::Vec2(270, 480) + engine::Vec2(0, 40));  // on the panel, off its button
    window->handleEvents();
    step();
    // An empty log shows both that the game saw no touch and that the alert was not dismissed by a
    // click off its button.
    EXPECT_EQ(seen, std::vector<std::string>{});
    EXPECT_EQ(dialogs->openAlerts().size(), 1u);
    EXPECT_FALSE(window->touchHeld());

    click(centre(panel->buttonRect(platform::DesktopDialogs::kPositiveButton)));
    window->handleEvents();
    step();
    panel->update();
    seen.clear();
    // The same point as the first swallowed click, so the only difference is that the alert has
    // gone.
    click(engine::Vec2(20, 920));
    window->handleEvents();
    EXPECT_EQ(seen, (std::vector<std::string>{"began 20,920", "ended 20,920"}));
}

TEST_F(WindowDialogsTest, ACopyReachesTheSystemClipboard) {
    dialogs->setClipboardWriter(&desktop::Window::setClipboardText);
    platform::JniMethodInfo info;
    ASSERT_TRUE(platform::JniHelper::getStaticMethodInfo(info, platform::java::kClipboardClass, "copyToClipboard",
                                                         "(Ljava/lang/String;)Z"));
    const platform::JavaValue args[] = {platform::JniHelper::newStringUTF("ZV-INVITE-42 \xE2\x9C\x93")};
    EXPECT_EQ(platform::JniHelper::callStaticBooleanMethod(info, args), std::optional<bool>(true));
    // SDL hands over a copy that the caller must release with SDL_free. The text ends in a
    // three-byte UTF-8 character to show that more than ASCII survives the trip.
    char* system = SDL_GetClipboardText();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(std::string(system), "ZV-INVITE-42 \xE2\x9C\x93");
    SDL_free(system);
    EXPECT_EQ(dialogs->clipboardText(), "ZV-INVITE-42 \xE2\x9C\x93");
}

TEST_F(WindowTest, TypingGoesIntoTheFocusedEditBoxAndEscapeEndsEditingWithoutABackKey) {
    engine::FileUtils::getInstance()->setSearchPaths({"res/iphone6plus/"});
    engine::ui::EditBox* box = engine::ui::EditBox::create(engine::Size(400, 80), "common-images/input.png");
    ASSERT_NE(box, nullptr);
    box->setPosition(engine::Vec2(270, 480));
    scene()->addChild(box);
    box->openKeyboard();
    ASSERT_TRUE(box->isEditing());
    // The edits run in queue order: "ab", then "a" after Backspace, then "ac\xC3\xA9", whose last
    // two bytes are a single character.
    typed("ab");
    key(SDLK_BACKSPACE);
    typed("c\xC3\xA9");
    key(SDLK_a);  // its text arrives as text input, not as a key
    // While a box is being edited, Escape is used up by ending the edit, so the log stays empty.
    // The second Escape below finds no focused box and arrives as key 6.
    key(SDLK_ESCAPE);
    window->handleEvents();
    EXPECT_EQ(box->getText(), "ac\xC3\xA9");
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(seen, std::vector<std::string>{});

    typed("x");  // no box has the focus: dropped
    key(SDLK_ESCAPE);
    window->handleEvents();
    EXPECT_EQ(box->getText(), "ac\xC3\xA9");
    EXPECT_EQ(seen, std::vector<std::string>{"key 6"});

    seen.clear();
    box->openKeyboard();
    key(SDLK_RETURN);
    window->handleEvents();
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(seen, std::vector<std::string>{});
}

}  // namespace
