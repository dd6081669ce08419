#pragma once

#include "SocketFixture.h"

#include "screens/overlays/NetworkFailedScreenView.h"
#include "game/models/ModelsCtrl.h"
#include "app/Scenarios.h"
#include "core/app/ZVAppCtrl.h"
#include "core/config/Config.h"
#include "core/flow/Scenario.h"
#include "game/logs/PlayerQuizLog.h"
#include "game/logs/QuizLog.h"
#include "game/logs/QuizLogCtrl.h"
#include "screens/root/AppScreen.h"
#include "screens/root/AppScreenCtrl.h"
#include "core/flow/ZVScreens.h"
#include "screens/commands/Command.h"
#include "screens/commands/ScreenStateSetCommand.h"
#include "ui/UIHelper.h"
#include "screens/states/ScreenStateMain.h"
#include "screens/transitions/Transition.h"
#include "ui/CommonButton.h"
#include "ui/LabelRichTTF.h"

#include "engine/app/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"

#include <memory>
#include <string>
#include <vector>

namespace api_test {

// The screen the flows see, and the returns they ask for.
class StandInScreens : public zv::ZVScreens {
public:
    std::string getCurrentScreenStateName() override { return current; }
    bool makeTransitionBack(const zv::Callback&) override {
        ++backs;
        return true;
    }
    std::string current = "HomeScreenState";
    int backs = 0;
};

// Records the events it is told to, in order.
class EventRecorder : public zv::Scenario {
public:
    void record(const std::vector<std::string>& names) {
        for (const std::string& name : names)
            on(name, [this](const zv::Event& event) {
                std::string entry = event.getName();
                if (entry == "screens.makeTransition") entry += ":" + event.getData()["to"].getString();
                events.push_back(entry);
            });
    }
    std::vector<std::string> events;
};

// A step of a screen change that ends when the test says so.
class HeldCommand : public zv::Command {
public:
    void Do() override {}
    void undo() override {}
    void deleteResources() override {}
};

// The session on the fake game server with the root screen, the models and
// the app controller with its standing scenarios and its own model
// operations, as the launch builds them; the screen the flows see is
// `screens.current`.
class AppFixture : public SocketFixture {
protected:
    AppFixture() {
        const std::string d = "res/iphone6plus";
        engine::FileUtils::getInstance()->setSearchPaths(
            {d, "res", "res/audio", d + "/matching-screen", d + "/common-images", d + "/home-screen",
             d + "/question-screen", d + "/settings-screen", d + "/powerups", d + "/powerup-screen"});
    }

    void SetUp() override {
        SocketFixture::SetUp();
        zv::AppScreenCtrl::resetForTesting();
        root = zv::AppScreenCtrl::getInstance()->get();
        ASSERT_NE(root, nullptr);
        scene()->addChild(root);
        zv::Config::getInstance()->backgroundScale = root->getBackgroundScale();
        zv::ZVScreens::setInstance(&screens);
        build(api);
    }

    void TearDown() override {
        settle();
        pump();
        // The overlays leave, and whatever a transition began ends.
        root->getCtrls().networkFailedScreenCtrl.hide();
        root->getCtrls().busyScreenCtrl.hide();
        advance(2);
        recorder.reset();
        teardownApp();
        // The screens keep pictures and fonts in the engine's caches.
        countRefs = false;
        SocketFixture::TearDown();
        zv::ZVScreens::setInstance(nullptr);
        zv::Config::getInstance()->backgroundScale = engine::Vec2();
        if (root) root->removeFromParent();
        zv::AppScreenCtrl::resetForTesting();
    }

    // The app over `facade`, replacing any built before.
    void build(zv::Api& facade) {
        teardownApp();
        models = std::make_unique<zv::ModelsCtrl>(facade);
        zv::ModelsCtrl::install(models.get());
        app = std::make_unique<zv::ZVAppCtrl>(*models, facade);
        zv::ZVAppCtrl::install(app.get());
        app->buildScenarios();
        recorder = std::make_unique<EventRecorder>();
    }

    // A transition from the root screen's first state to the FAQ screen
    // that runs until held.done().
    void startHeldTransition() {
        faq = std::make_unique<zv::ScreenStateMain>(&root->getViews().faqScreenView, &root->getCtrls().faqScreenCtrl);
        held = std::make_unique<HeldCommand>();
        fromEmpty = std::make_unique<zv::ScreenStateSetCommand>(root, &root->getPossibleStates().emptyState);
        toFaq = std::make_unique<zv::Transition>();
        toFaq->set(root, faq.get());
        toFaq->addCommand(fromEmpty.get());
        toFaq->addCommand(held.get());
        root->getTransitionCtrl().addTransition(*toFaq);
        root->makeTransition("FAQScreenState");
    }

    // A played quiz's logs stored in the writable folder as the game writes
    // them: the header at its start, then one question of both players. The
    // fake server never handed that quiz out, so it refuses the logs unless
    // a reply is scripted.
    void storeQuizLog(const std::string& quizId) {
        zv::newclass::QuizLog header;
        header.clear(quizId);
        header.set(userId, "31", "19000");
        zv::PlayerQuizLog mine;
        zv::PlayerQuizLog theirs;
        mine.clear(quizId, userId);
        theirs.clear(quizId, "31");
        theirs.spareFileOf(userId);
        const uint64_t start = 1700000000000ULL;
        for (zv::PlayerQuizLog* log : {&mine, &theirs}) {
            log->logQuestion("q1", start);
            log->logAnswerCombo("C1P1B1");
        }
        mine.logAnswer("100", 2, start + 3000);
        theirs.logAnswer("201", 1, start + 5000);
    }
    std::vector<std::string> storedQuizLogs() {
        std::vector<std::string> ids;
        zv::newclass::QuizLogCtrl::getInstance()->getStoredQuizLogsIds(ids);
        return ids;
    }

    zv::Scenarios& standing() { return *app->getScenarios(); }
    zv::AppScreenViewCtrls& ctrls() { return root->getCtrls(); }
    zv::NetworkFailedScreenView& failedView() { return root->getViews().networkFailedScreenView; }
    bool overlayShowing() { return ctrls().networkFailedScreenCtrl.isShowing(); }
    std::string overlayMessage() {
        zv::LabelRichTTF* message = failedView().getMessage();
        return message ? message->getString() : std::string();
    }
    bool reconnectEnabled() { return failedView().getButton() && failedView().getButton()->isEnabled(); }
    bool busyShowing() { return ctrls().busyScreenCtrl.isShowing(); }
    void fail(int code) {
        zv::ApiObject data;
        data["code"] = code;
        recorder->sendEvent("Network.fail", data);
    }
    void publish(const std::string& name) { recorder->sendEvent(name); }
    // The transitions the flows asked for through the bus.
    std::vector<std::string> transitions() const {
        std::vector<std::string> found;
        for (const auto& entry : recorder->events)
            if (entry.rfind("screens.makeTransition:", 0) == 0) found.push_back(entry.substr(23));
        return found;
    }

    zv::AppScreen* root = nullptr;
    StandInScreens screens;
    std::unique_ptr<zv::ModelsCtrl> models;
    std::unique_ptr<zv::ZVAppCtrl> app;
    std::unique_ptr<EventRecorder> recorder;
    std::unique_ptr<zv::ScreenStateMain> faq;
    std::unique_ptr<HeldCommand> held;
    std::unique_ptr<zv::ScreenStateSetCommand> fromEmpty;
    std::unique_ptr<zv::Transition> toFaq;

private:
    void teardownApp() {
        zv::ZVAppCtrl::install(nullptr);
        app.reset();
        zv::ModelsCtrl::install(nullptr);
        models.reset();
    }
};

}  // namespace api_test
