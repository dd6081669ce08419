/*
 * Lays out the network-failed overlay on the visible area. The message's place and box are worked
 * out from the button's scaled size, so the button has to be made first. The controller later
 * replaces the blank text and animates the holder and the message separately, which is why the
 * message is not a child of the holder.
 */
#include "screens/overlays/NetworkFailedScreenView.h"

#include "core/config/Config.h"
#include "engine/app/Director.h"
#include "engine/scene/LayerColor.h"
#include "screens/overlays/ModalLayer.h"
#include "ui/UIHelper.h"
#include "ui/CommonButton.h"
#include "ui/LabelRichTTF.h"

namespace zv {

std::string NetworkFailedScreenView::getId() const { return "NetworkFailedScreen"; }

void NetworkFailedScreenView::initWidgets() {
    const engine::Size& size = engine::Director::getInstance()->getVisibleSize();
    const Config* config = Config::getInstance();
    const float scale = config->backgroundScale.x;
    const std::vector<float>& lines = UIHelper::getInstance()->layoutLines;
    // The fourth layout line gives the height if there are at least four; otherwise it is 40% of
    // the visible height, such as 400 of 1000.
    const float holderY = lines.size() > 3 ? lines[3] : size.height * 0.4f;

    background = createModalLayer(engine::Color4B(47, 18, 2, 128));
    if (background) {
        background->setLocalZOrder(kBackgroundZOrder);
        addWidget(background);
    }

    holder = engine::Node::create();
    holder->setLocalZOrder(kWidgetsZOrder);
    holder->setPosition(size.width * 0.5f, holderY);
    engine::Size buttonSize;
    button = CommonButton::create();
    if (button) {
        button->setText("Reconnect");
        button->setScale(scale);
        buttonSize = button->getContentSize();
        // Moved back by half its scaled size on both axes, so that scaling the holder works about
        // the button's middle. A 200 by 80 button at scale 0.5 goes to (-50, -20).
        button->setPosition(-0.5f * buttonSize.width * scale, -0.5f * buttonSize.height * scale);
        holder->addChild(button);
    }
    addWidget(holder);

    message = LabelRichTTF::create();
    // The background and button are already added by now, so the overlay works without a message;
    // the controller tests for null.
    if (!message) return;
    message->setLocalZOrder(kWidgetsZOrder);
    // One and a half scaled button heights above the holder: an 80-high button at scale 0.5 puts
    // the message 60 higher.
    message->setPosition(holder->getPositionX(), holder->getPositionY() + 1.5f * buttonSize.height * scale);
    message->setFont(config->fonts.largeTextFont, config->fonts.largeTextFont);
    message->setLineHeight(size.height * 0.03f);
    message->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    message->setSize(engine::Size(size.width * 0.9f, 2 * buttonSize.height * scale));
    message->setString(" ");
    message->setLettersScale(0.35f * scale);
    message->initLineHeightFromFont();
    addWidget(message);
}

}  // namespace zv
