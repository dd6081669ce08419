#pragma once

#include "RootScreenFixture.h"

#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/LayerColor.h"
#include "engine/input/Touch.h"

namespace screens_testing {

// The root screen with touch targets that count the touches they are given.
class OverlayFixture : public RootScreenFixture {
protected:
    // A layer at (x, y) of 200 x 200 on the root screen that claims and
    // counts each touch that begins on it.
    engine::LayerColor* addTarget(int* presses, float x, float y, int zOrder) {
        auto* target = engine::LayerColor::create(engine::Color4B(255, 0, 0, 255), 200, 200);
        target->setPosition(x, y);
        root->addChild(target, zOrder);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [target, presses](engine::Touch* touch, engine::Event*) {
            const engine::Vec2 p = target->convertToNodeSpace(touch->getLocation());
            if (p.x < 0 || p.y < 0 || p.x > 200 || p.y > 200) return false;
            ++*presses;
            return true;
        };
        director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, target);
        return target;
    }
    size_t layers() const { return root->getChildrenCount(); }
};

}  // namespace screens_testing
