/*
 * Plays a host script against the running game: run() lends the director a software renderer,
 * runSteps() takes the steps in order, and runStep() sends each one to its handler. Handlers let
 * time pass only through frameUntil() and frame(), polling a condition between frames, and then
 * act through the event dispatcher, the edit box or the dialogs object. A handler that gives up
 * goes through fail(), which leaves the reason in failure_ and returns false, and that ends the
 * run. stepStart_ and overRealLimit_ are reset for each step and carry the real-time limit from
 * frameUntil() to fail().
 */
#include "desktop/script/ScriptRunner.h"

#include "desktop/script/ScriptViews.h"

#include "api/HttpClient.h"
#include "platform/desktop/DesktopDialogs.h"
#include "screens/framework/ScreenView.h"
#include "screens/root/AppScreen.h"
#include "screens/root/AppScreenCtrl.h"
#include "screens/states/ScreenState.h"

#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventKeyboard.h"
#include "engine/input/EventTouch.h"
#include "engine/input/Touch.h"
#include "engine/renderer/SoftwareRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/base/AffineTransform.h"
#include "engine/ui/EditBox.h"
#include "app/root/AppScreenViewCtrls.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <thread>

namespace desktop {
namespace {

using Client = zv::network::newclass::HttpClient;
using Dialogs = platform::DesktopDialogs;

std::string lowered(std::string text) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values
    // other than EOF, which bytes from 128 up would be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The button code of the alert's button named by keyword or caption; 0
// when it has none such.
int buttonCode(const Dialogs::Alert& alert, const std::string& wanted) {
    const std::string name = lowered(wanted);
    // The rows stand in the same order as the keywords below, as the first loop pairs them by
    // index.
    const std::pair<int, const std::string*> buttons[] = {{Dialogs::kPositiveButton, &alert.positive},
                                                           {Dialogs::kNegativeButton, &alert.negative},
                                                           {Dialogs::kNeutralButton, &alert.neutral}};
    const char* keywords[] = {"positive", "negative", "neutral"};
    // Keywords go before captions: with the buttons "Negative" (positive) and "No" (negative), the
    // name "negative" picks "No". A keyword whose button has no caption is passed over, and the
    // name is then tried as a caption.
    for (size_t i = 0; i < 3; ++i)
        if (name == keywords[i] && !buttons[i].second->empty()) return buttons[i].first;
    for (const auto& [code, caption] : buttons)
        if (!caption->empty() && lowered(*caption) == name) return code;
    return 0;
}

// Lists the captions for a failure message: "OK", an empty one and "Later" give "OK", "Later",
// each in quotes.
std::string buttonsOf(const Dialogs::Alert& alert) {
    std::string names;
    for (const std::string* caption : {&alert.positive, &alert.negative, &alert.neutral}) {
        if (caption->empty()) continue;
        if (!names.empty()) names += ", ";
        names += "\"" + *caption + "\"";
    }
    return names.empty() ? "none" : names;
}

// The node itself when it is an edit box, else the first one under it.
engine::ui::EditBox* editBoxIn(engine::Node* node) {
    // The search goes depth first, so a box deep under the first child is found before one
    // directly under the second. The node must not be null.
    if (auto* box = dynamic_cast<engine::ui::EditBox*>(node)) return box;
    for (engine::Node* child : node->getChildren())
        if (engine::ui::EditBox* box = editBoxIn(child)) return box;
    return nullptr;
}

}  // namespace

ScriptRunner::ScriptRunner(HostScript script, Options options)
    : script_(std::move(script)), options_(std::move(options)), drawing_(std::make_unique<engine::SoftwareRenderer>()) {}

// Defined here because the header only declares SoftwareRenderer, and the unique_ptr member needs
// the complete type to delete it.
ScriptRunner::~ScriptRunner() = default;

// Asked anew on every call, so a root screen replaced between frames is noticed. The callers take
// null to mean that there is no screen.
zv::AppScreen* ScriptRunner::root() const {
    return options_.root ? options_.root() : zv::AppScreenCtrl::getInstance()->get();
}

std::string ScriptRunner::shownState() const {
    zv::AppScreen* screen = root();
    if (!screen) return "none";
    const zv::ScreenState* state = screen->getCurrentState();
    // Also "none" when the screen exists but has no current state.
    std::string shown = state ? state->getId() : "none";
    if (screen->getTransitionCtrl().isTransitionPerforming())
        shown += " (in transition to " + screen->getTransitionCtrl().getPerformingTransitionDstState() + ")";
    return shown;
}

int ScriptRunner::run() {
    // The runner's renderer records the frames without drawing them, but
    // draws what the game renders into textures meanwhile (the matching
    // wheel's segments, for one), which a shot then shows.
    engine::Director* director = engine::Director::getInstance();
    // Ownership moves to the director below; this plain pointer remains to recognise the renderer
    // when it comes back.
    engine::SoftwareRenderer* renderer = drawing_.get();
    renderer->setDrawsFrames(false);
    // setRenderer() hands back the renderer it replaces, so the game's own one is held here until
    // the steps are over.
    std::unique_ptr<engine::Renderer> frames = director->setRenderer(std::move(drawing_));
    const int status = runSteps();
    // A failed step comes back as a status too, so the game's renderer is restored on success and
    // failure alike.
    std::unique_ptr<engine::Renderer> ours = director->setRenderer(std::move(frames));
    if (ours.get() == renderer) {
        // The equal pointers prove the type, so a static_cast will do. Release and reset are
        // needed since a unique_ptr to the base does not convert to one of the derived class.
        drawing_.reset(static_cast<engine::SoftwareRenderer*>(ours.release()));
    } else {
        engine::log("zevolant script: the director's renderer was changed during the run");
        // The one lent out did not come back, so a new one is made; otherwise drawing_ would stay
        // null and a further run() would dereference it.
        drawing_ = std::make_unique<engine::SoftwareRenderer>();
    }
    return status;
}

int ScriptRunner::runSteps() {
    for (const Step& step : script_.steps()) {
        // The real-time limit counts from here, which gives each step the full stepLimit however
        // long the earlier ones took.
        stepStart_ = std::chrono::steady_clock::now();
        overRealLimit_ = false;
        if (!runStep(step)) {
            if (options_.report) options_.report("zevolant script: " + failure_);
            return 1;
        }
        // Counted only after success, so on a failure this is the number of steps before the
        // failing one.
        ++completed_;
        if (options_.report) options_.report("zevolant script: " + step.describe() + " done");
    }
    if (options_.report)
        options_.report("zevolant script: all " + std::to_string(completed_) + " steps done");
    return 0;
}

void ScriptRunner::frame() {
    engine::Director* director = engine::Director::getInstance();
    const auto start = std::chrono::steady_clock::now();
    const auto limit = start + options_.requestLimit;
    // When the limit passes, the loop ends with transfers still in flight and the frame runs all
    // the same. The sleep of 1 ms keeps the wait from spinning.
    while (Client::getTransfersInFlight() > 0 && std::chrono::steady_clock::now() < limit) {
        director->pumpMainThreadQueue();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    if (waited > kSlowTransfers)
        engine::log("zevolant script: a frame waited %lld ms for transfers in flight (%d left)",
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count()),
                    Client::getTransfersInFlight());
    // The step passed is the same however long the wait was: after 800 ms of waiting the frame
    // still counts as 1/60 s.
    director->mainLoop(kFrame);
}

bool ScriptRunner::frameUntil(const std::function<bool()>& done, double seconds, bool frameFirst) {
    // Rounded to the nearest frame: 15 s make 900 frames, where plain truncation could give 899 if
    // the quotient fell just short. A time that rounds to no frames leaves only the final check
    // below.
    const long frames = static_cast<long>(seconds / kFrame + 0.5);
    for (long i = 0; i < frames; ++i) {
        // The condition is asked before the end and limit checks, so one met in the very last
        // frame still counts as success. With frameFirst only the check before the first frame is
        // skipped.
        if ((i > 0 || !frameFirst) && done()) return true;
        if (engine::Director::getInstance()->isEndRequested()) return false;
        // Looked at only between frames, so a step can overrun the limit by one frame, whose wait
        // for transfers may itself last up to requestLimit.
        if (std::chrono::steady_clock::now() - stepStart_ > options_.stepLimit) {
            overRealLimit_ = true;
            return false;
        }
        frame();
    }
    // The frame run last in the loop has not been checked yet.
    return done();
}

// Returns false in every case, so that a handler can record the reason and leave in one statement.
bool ScriptRunner::fail(const Step& step, const std::string& why) {
    failure_ = step.describe() + " failed: " + why;
    if (overRealLimit_)
        failure_ += " (over " + std::to_string(options_.stepLimit.count()) + " ms of real time)";
    if (engine::Director::getInstance()->isEndRequested()) failure_ += " (the game ended)";
    return false;
}

bool ScriptRunner::runStep(const Step& step) {
    switch (step.kind) {
        case HostScript::Kind::Wait:
            return wait(step);
        case HostScript::Kind::Tap:
            return tap(step);
        case HostScript::Kind::TapAt:
            return tapAt(step);
        case HostScript::Kind::Type:
            return type(step);
        case HostScript::Kind::Alert:
            return alert(step);
        case HostScript::Kind::Back:
            return back(step);
        case HostScript::Kind::Run:
            // The condition never holds, so frameUntil() returns false even when the time has
            // simply run out, which is success here: 2 s are 120 frames and then done. Only
            // overRealLimit_ tells a failure, so a run cut short by the game's end also counts as
            // done.
            if (!frameUntil([] { return false; }, step.seconds) && overRealLimit_)
                return fail(step, "the run took too long");
            return true;
        case HostScript::Kind::Shot:
            return shot(step);
    }
    return fail(step, "unknown step");
}

bool ScriptRunner::wait(const Step& step) {
    // The id alone is not enough, since a transition may still be running. The condition is asked
    // before the first frame, so a state already shown completes the step at once.
    auto shown = [this, &step] {
        zv::AppScreen* screen = root();
        const zv::ScreenState* state = screen ? screen->getCurrentState() : nullptr;
        return state && state->getId() == step.name && !screen->getTransitionCtrl().isTransitionPerforming();
    };
    if (frameUntil(shown, step.seconds)) return true;
    return fail(step, "timed out; the screen shows " + shownState());
}

// Also false without a root screen, so a waiting step goes on waiting instead of sending its
// touch.
bool ScriptRunner::inputFree() const {
    zv::AppScreen* screen = root();
    return screen && !screen->getTransitionCtrl().isTransitionPerforming() && !screen->getLockScreen().isLocked() &&
           !screen->getCtrls().busyScreenCtrl.isShowing();
}

engine::Node* ScriptRunner::widgetFor(const Step& step) {
    zv::AppScreen* screen = root();
    zv::ScreenView* view = screen ? ScriptViews::find(*screen, step.name) : nullptr;
    // An unknown id fails at once, without waiting, and the message lists the ids that would have
    // worked.
    if (!view) {
        std::string known;
        if (screen)
            for (const std::string& id : ScriptViews::ids(*screen)) known += (known.empty() ? "" : " ") + id;
        fail(step, "no view \"" + step.name + "\" (views: " + known + ")");
        return nullptr;
    }
    engine::Node* widget = nullptr;
    // The nodes are read again on each poll because the frames in between may change the view's
    // list, and a pointer kept from an earlier poll could be stale. An index past the end counts
    // as not ready yet: index 2 waits until there are three nodes.
    auto ready = [&] {
        const std::vector<engine::Node*>& nodes = view->getScreenWidgets().getNodes();
        widget = static_cast<size_t>(step.index) < nodes.size() ? nodes[static_cast<size_t>(step.index)] : nullptr;
        return widget && ScriptViews::isOnScreen(*widget) && ScriptViews::isEnabled(*widget) && inputFree() &&
               Client::getTransfersInFlight() == 0;
    };
    // A frame first: what the last step set off (a reply on its way, a
    // check as typed) has run before the next action.
    if (frameUntil(ready, kActionWaitSeconds, true)) return widget;
    // Read once more, as the last poll may lie before the last change, and the message should
    // describe the present state.
    const std::vector<engine::Node*>& nodes = view->getScreenWidgets().getNodes();
    const size_t count = nodes.size();
    widget = static_cast<size_t>(step.index) < count ? nodes[static_cast<size_t>(step.index)] : nullptr;
    // The first cause that applies is named, so a hidden widget is reported as hidden even while
    // requests are in flight.
    if (!widget)
        fail(step, "the view has " + std::to_string(count) + " widgets; the screen shows " + shownState());
    else if (!ScriptViews::isOnScreen(*widget))
        fail(step, "the widget is not on screen; the screen shows " + shownState());
    else if (Client::getTransfersInFlight() > 0)
        fail(step, "requests stayed in flight; the screen shows " + shownState());
    else if (!ScriptViews::isEnabled(*widget))
        fail(step, "the widget stayed disabled; the screen shows " + shownState());
    else
        fail(step, "the input stayed locked or busy; the screen shows " + shownState());
    return nullptr;
}

// Sends a press and a release at the same point with no frame between them. Both events carry the
// same Touch object, which the RefPtr keeps alive until the second has been dispatched.
void ScriptRunner::touch(const engine::Vec2& point) {
    engine::RefPtr<engine::Touch> finger(engine::Touch::create(0, point));
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    engine::EventTouch began(engine::EventTouch::Phase::Began, {finger.get()});
    dispatcher->dispatchEvent(&began);
    engine::EventTouch ended(engine::EventTouch::Phase::Ended, {finger.get()});
    dispatcher->dispatchEvent(&ended);
}

bool ScriptRunner::tap(const Step& step) {
    engine::Node* widget = widgetFor(step);
    if (!widget) return false;
    engine::Vec2 centre;
    // The centre is taken after the wait, so it is the widget's place in the frame just run.
    if (!ScriptViews::centreOf(*widget, centre)) return fail(step, "the widget has no size to tap");
    engine::log("zevolant script: tap at (%.1f, %.1f)", static_cast<double>(centre.x), static_cast<double>(centre.y));
    touch(centre);
    // Success means that the touch was sent; whether the game reacted shows only in a later step,
    // such as a wait.
    return true;
}

// Touches a bare point without looking for a widget, so nothing checks that something there can
// react. In a frame 480 high, y = 100 from the top is touched at y = 380.
bool ScriptRunner::tapAt(const Step& step) {
    const engine::Size& visible = engine::Director::getInstance()->getVisibleSize();
    if (step.x > visible.width || step.y > visible.height)
        return fail(step, "the point is outside the " + std::to_string(static_cast<int>(visible.width)) + "x" +
                              std::to_string(static_cast<int>(visible.height)) + " frame");
    if (!frameUntil([] { return Client::getTransfersInFlight() == 0; }, kActionWaitSeconds, true))
        return fail(step, "requests stayed in flight; the screen shows " + shownState());
    // Frame pixels count from the top left, design points from the bottom left.
    touch(engine::Vec2(step.x, visible.height - step.y));
    return true;
}

// Types by way of a real touch, so the box gains its focus through the game's own input handling.
// The Backspaces are capped at the text's starting size in bytes, so a box that does not shrink
// cannot keep the loop going; where one Backspace removes several bytes, the loop ends early on
// the empty text.
bool ScriptRunner::type(const Step& step) {
    engine::Node* widget = widgetFor(step);
    if (!widget) return false;
    engine::ui::EditBox* box = editBoxIn(widget);
    if (!box) return fail(step, "the widget holds no edit box");
    const engine::Size& size = box->getContentSize();
    // The touch aims at the box itself and not at the widget's centre, since the box may fill only
    // a part of the widget.
    touch(box->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    // Without the focus here, the edits below would reach a box that the player could not be
    // typing in.
    if (engine::ui::EditBox::getEditingBox() != box) return fail(step, "the edit box did not take the focus");
    // What the box holds goes first, one Backspace a character, as a player
    // clears it; each is a change the game sees.
    for (size_t left = box->getText().size(); left > 0 && !box->getText().empty(); --left) box->deleteBackward();
    box->insertText(step.text);
    return true;
}

bool ScriptRunner::alert(const Step& step) {
    if (!options_.dialogs) return fail(step, "no native alerts in this run");
    auto open = [this] { return !options_.dialogs->openAlerts().empty(); };
    if (!frameUntil(open, kActionWaitSeconds))
        return fail(step, "no alert shown; the screen shows " + shownState());
    // A copy, because the alert leaves the list when it is answered while its id and title are
    // still needed. Of several open alerts the last in the list is answered.
    const Dialogs::Alert shown = options_.dialogs->openAlerts().back();
    const int code = buttonCode(shown, step.name);
    if (code == 0)
        return fail(step, "the alert \"" + shown.title + "\" has no button \"" + step.name +
                              "\" (buttons: " + buttonsOf(shown) + ")");
    if (!options_.dialogs->answerAlert(shown.id, code)) return fail(step, "the alert closed before its answer");
    // The answer reaches the game at the main thread's next turn.
    auto closed = [this, &shown] {
        for (const Dialogs::Alert& alert : options_.dialogs->openAlerts())
            if (alert.id == shown.id) return false;
        return true;
    };
    // Waiting for this id to vanish keeps a following alert step from finding the same alert
    // again; a new alert with another id does not hold it up.
    if (!frameUntil(closed, kActionWaitSeconds)) return fail(step, "the alert stayed open");
    return true;
}

bool ScriptRunner::back(const Step& step) {
    // Having no root screen counts as settled, so the key is still sent then.
    auto settled = [this] {
        zv::AppScreen* screen = root();
        return (!screen || !screen->getTransitionCtrl().isTransitionPerforming()) &&
               Client::getTransfersInFlight() == 0;
    };
    if (!frameUntil(settled, kActionWaitSeconds, true))
        return fail(step, "the screen did not settle; it shows " + shownState());
    // As Escape in the window: while an edit box has the focus it only ends
    // the editing.
    if (engine::ui::EditBox* box = engine::ui::EditBox::getEditingBox()) {
        box->closeKeyboard();
        return true;
    }
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // Press and release are both sent, as a listener may act on either.
    for (const bool pressed : {true, false}) {
        engine::EventKeyboard key(engine::KeyCode::KEY_BACK, pressed);
        dispatcher->dispatchEvent(&key);
    }
    return true;
}

bool ScriptRunner::shot(const Step& step) {
    if (options_.shotFolder.empty()) return fail(step, "no shot folder given (--shot-dir)");
    // The error_code overload does not throw, and its result is not read: a folder that could not
    // be made shows up when saveFrame() fails below.
    std::error_code error;
    std::filesystem::create_directories(options_.shotFolder, error);
    const std::string path = (std::filesystem::path(options_.shotFolder) / step.name).string();
    // The scene as the last frame left it, drawn once by the runner's
    // renderer (the director's during the run).
    engine::Director* director = engine::Director::getInstance();
    // Checked rather than assumed, as the game can replace the director's renderer during the run.
    auto* renderer = dynamic_cast<engine::SoftwareRenderer*>(director->getRenderer());
    if (!renderer) return fail(step, "the director's renderer draws nothing");
    // Drawing is on for this one pass only and must be off again before the next frame, or later
    // frames would be drawn too.
    renderer->setDrawsFrames(true);
    renderer->beginFrame();
    // The scene is visited before the overlay, so the overlay's commands come later in the order
    // of emission.
    if (engine::Scene* running = director->getRunningScene())
        running->visit(renderer, engine::AffineTransform::identity(), 0);
    if (engine::Node* overlay = director->getOverlayNode())
        overlay->visit(renderer, engine::AffineTransform::identity(), 0);
    renderer->render();
    renderer->setDrawsFrames(false);
    if (!renderer->saveFrame(path)) return fail(step, "cannot write " + path);
    engine::log("zevolant script: wrote %s", path.c_str());
    return true;
}

}  // namespace desktop
