#pragma once

#include "engine/scene/Node.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "screens/root/AppScreen.h"
#include "screens/framework/ScreenCtrl.h"
#include "screens/framework/ScreenView.h"
#include "support/EngineFixture.h"

#include <string>
#include <utility>
#include <vector>

namespace screens_test {

// A screen of plain nodes (100 x 80 each) on fixed main positions, with
// optional main scales. Notes each build in the shared journal.
class TestView : public zv::ScreenView {
public:
    TestView(std::string id, std::vector<engine::Vec2> positions, std::vector<float> scales = {},
             std::vector<std::string>* journal = nullptr)
        : id(std::move(id)), positions(std::move(positions)), scales(std::move(scales)), journal(journal) {}

    std::string getId() const override { return id; }
    void initWidgets() override {
        for (size_t i = 0; i < positions.size(); ++i) {
            engine::Node* node = engine::Node::create();
            node->setContentSize(engine::Size(100, 80));
            node->setPosition(-1000, -1000);
            getScreenWidgets().addNode(node);
            getScreenWidgets().addPosition(positions[i]);
            if (i < scales.size()) getScreenWidgets().addScale(scales[i]);
        }
        if (journal) journal->push_back(id + ".initWidgets");
    }

    engine::Node* node(size_t i) const { return getScreenWidgets().getNodes().at(i); }

private:
    std::string id;
    std::vector<engine::Vec2> positions;
    std::vector<float> scales;
    std::vector<std::string>* journal;
};

// Notes init (with whether the widgets are on the root screen yet) and deinit.
class TestCtrl : public zv::ScreenCtrl {
public:
    TestCtrl(std::string name, std::vector<std::string>* journal) : name(std::move(name)), journal(journal) {}

    void init(zv::ScreenView* view) override {
        bool placed = view && view->isInited() && view->getScreenWidgets().getNodes().front()->getParent();
        if (journal) journal->push_back(name + ".init" + (placed ? " on screen" : ""));
        zv::ScreenCtrl::init(view);
    }
    void deinit() override {
        if (journal) journal->push_back(name + ".deinit");
    }
    void setEnabled(bool) override {}

private:
    std::string name;
    std::vector<std::string>* journal;
};

// A fresh engine with a root screen in its running scene.
class ScreenFixture : public testing_support::EngineFixture {
protected:
    explicit ScreenFixture(const engine::Size& visibleSize = engine::Size(640, 960))
        : EngineFixture(visibleSize), root(zv::AppScreen::create()), ownChildren(root->getChildrenCount()) {
        scene()->addChild(root.get());
    }

    zv::AppScreen* screen() const { return root.get(); }
    bool onScreen(const engine::Node* node) const { return node->getParent() == root.get(); }

    engine::RefPtr<zv::AppScreen> root;
    // What the root screen holds of its own (the background).
    size_t ownChildren;
    std::vector<std::string> journal;
};

}  // namespace screens_test
