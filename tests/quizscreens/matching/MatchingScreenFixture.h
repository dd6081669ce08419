#pragma once

#include "MatchingFixture.h"

#include "game/models/ModelsCtrl.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "quizscreens/OpponentMatchingScreenCtrl.h"
#include "quizscreens/OpponentMatchingScreenView.h"
#include "quizscreens/WheelSelect.h"
#include "quizscreens/WheelSelectSegment.h"
#include "support/TestImages.h"
#include "ui/AvatarFrame.h"

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace quizscreens_test {

// The matching screen's view added to the running scene and its controller
// bound to it, as a transition to the screen does, with models of its own.
class MatchingScreenFixture : public MatchingFixture {
protected:
    explicit MatchingScreenFixture(const engine::Size& visibleSize = engine::Size(1080, 1920))
        : MatchingFixture(visibleSize) {
        engine::FileUtils::getInstance()->setWritablePath(writablePath() + "/");
        zv::ModelsCtrl::install(&models);
    }
    ~MatchingScreenFixture() override {
        removeScreen();
        zv::ModelsCtrl::install(nullptr);
    }
    void addScreen() {
        view.initWidgets();
        view.setPositions();
        for (engine::Node* node : view.getScreenWidgets().getNodes()) scene()->addChild(node, node->getLocalZOrder());
        ctrl.init(&view);
    }
    void removeScreen() {
        for (engine::Node* node : view.getScreenWidgets().getNodes()) {
            node->stopAllActions();
            if (node->getParent()) node->getParent()->removeChild(node, true);
        }
        view.getScreenWidgets().clear();
        ctrl.deinit();
    }
    // A small picture in the writable folder, as a finished download leaves it.
    void writePicture(const std::string& name) {
        const test_images::Bytes png = test_images::makePng(24, 24, 6);
        std::ofstream(writablePath() + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    // `count` topic pictures already downloaded, as the models hold their URLs.
    void topicPictures(int count) {
        std::vector<std::string>& urls = models.topicPictures.getURL();
        urls.clear();
        for (int i = 1; i <= count; ++i) {
            const std::string name = "topic-" + std::to_string(i) + ".png";
            writePicture(name);
            urls.push_back("https://127.0.0.1:1/pictures/iphone5/" + name);
        }
    }
    // Frames of 1/60 s until `done` holds (at most `seconds`); the avatar of
    // every item that entered the wheel meanwhile, in order.
    std::vector<std::string> watchSpin(const std::function<bool()>& done, double seconds = 5) {
        std::vector<std::string> avatars;
        zv::WheelSelect* wheel = view.getWheel();
        int seen[2] = {wheel->getSegment1()->getWidget()->getRenderCount(),
                       wheel->getSegment2()->getWidget()->getRenderCount()};
        const zv::WheelSelectSegmentWidget* widgets[2] = {wheel->getSegment1()->getWidget(),
                                                          wheel->getSegment2()->getWidget()};
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) {
            step();
            for (int w = 0; w < 2; ++w) {
                if (widgets[w]->getRenderCount() == seen[w]) continue;
                seen[w] = widgets[w]->getRenderCount();
                avatars.push_back(widgets[w]->getAvatarFrame()->getAvatar());
            }
        }
        return avatars;
    }

    zv::ModelsCtrl models;
    zv::OpponentMatchingScreenView view;
    zv::OpponentMatchingScreenCtrl ctrl;
};

}  // namespace quizscreens_test
