/*
 * Builds the busy overlay's widgets for its controller to animate. The hourglass is a child of a
 * holder node in the middle of the visible area, so scaling the holder makes the hourglass grow
 * and shrink about that point. An area of 800 by 600 puts the holder at (400, 300).
 */
#include "screens/overlays/BusyScreenView.h"

#include "engine/app/Director.h"
#include "engine/scene/LayerColor.h"
#include "screens/overlays/ModalLayer.h"
#include "ui/Hourglass.h"

namespace zv {

std::string BusyScreenView::getId() const { return "BusyScreen"; }

void BusyScreenView::initWidgets() {
    const engine::Size& size = engine::Director::getInstance()->getVisibleSize();

    background = createModalLayer(engine::Color4B(47, 18, 2, 128));
    if (background) {
        background->setLocalZOrder(kBackgroundZOrder);
        addWidget(background);
    }

    holder = engine::Node::create();
    hourglass = Hourglass::create();
    if (hourglass) holder->addChild(hourglass);
    holder->setLocalZOrder(kHolderZOrder);
    holder->setPosition(size.width / 2, size.height / 2);
    addWidget(holder);
}

}  // namespace zv
