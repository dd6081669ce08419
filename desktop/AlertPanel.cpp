/*
 * Shows the last of the open alerts as a modal panel drawn in the engine's overlay node, and turns
 * clicks on its buttons into answers. Calling update() drives it: it compares the open alerts with
 * the one on screen and removes or rebuilds the panel when they differ. Building lays out the box
 * and records each button's rectangle, which click() later tests in the same coordinates. An
 * answer goes back to the dialogs object and does not touch the panel, which stays until a later
 * update().
 */
#include "desktop/AlertPanel.h"

#include "engine/app/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "platform/desktop/DesktopDialogs.h"

#include <algorithm>

namespace desktop {
namespace {

using platform::DesktopDialogs;

// Over anything the scene draws, whatever global Z it uses.
constexpr float kOverGame = 1e9f;

// Each child gets the Z itself; as all share one value, build() adds them back to front.
void addOver(engine::Node* parent, engine::Node* child) {
    child->setGlobalZOrder(kOverGame);
    parent->addChild(child);
}

// Only the width is fixed; build() reads the resulting height back to size the box.
engine::Label* text(const std::string& words, float size, const engine::Color4B& color, float width) {
    engine::Label* label = engine::Label::createWithSystemFont(words, "", size, engine::Size(width, 0),
                                                               engine::TextHAlignment::CENTER);
    label->setTextColor(color);
    return label;
}

}  // namespace

AlertPanel::AlertPanel(DesktopDialogs& dialogs, Window& window) : dialogs_(dialogs), window_(window) {
    window_.setClickTaker([this](const engine::Vec2& point, bool released) { return click(point, released); });
}

// The taker captures this, so it must be cleared before the object goes.
AlertPanel::~AlertPanel() {
    window_.setClickTaker(nullptr);
    remove();
}

void AlertPanel::update() {
    const std::vector<DesktopDialogs::Alert> open = dialogs_.openAlerts();
    if (open.empty()) {
        remove();
        return;
    }
    // The id alone decides, so a changed text under the same id is not redrawn. If B opens over A,
    // B is shown; once B is gone, A is built again.
    if (panel_ && open.back().id == alertId_) return;
    remove();
    alertId_ = open.back().id;
    build();
}

// Harmless without a panel. The overlay is cleared only if it is still this panel, and release()
// pairs with the retain() in build().
void AlertPanel::remove() {
    if (!panel_) return;
    if (engine::Director::getInstance()->getOverlayNode() == panel_)
        engine::Director::getInstance()->setOverlayNode(nullptr);
    panel_->release();
    panel_ = nullptr;
    alertId_.clear();
    buttons_.clear();
    answered_ = false;
}

// Needs at least one open alert and no standing panel; update() ensures both.
void AlertPanel::build() {
    const std::vector<DesktopDialogs::Alert> open = dialogs_.openAlerts();
    const DesktopDialogs::Alert& alert = open.back();
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();

    const float width = visible.width * 0.8f;
    const float padding = visible.width * 0.04f;
    const float buttonHeight = visible.width * 0.1f;
    const float inner = width - 2 * padding;
    engine::Label* title =
        text(alert.title, visible.width * 0.05f, engine::Color4B(20, 20, 20, 255), inner);
    engine::Label* message =
        text(alert.message, visible.width * 0.035f, engine::Color4B(60, 60, 60, 255), inner);
    const float titleHeight = alert.title.empty() ? 0 : title->getContentSize().height;
    const float messageHeight = alert.message.empty() ? 0 : message->getContentSize().height;
    // Four paddings: above the title, below it, below the message and under the buttons.
    const float height = padding * 4 + titleHeight + messageHeight + buttonHeight;
    const float left = origin.x + (visible.width - width) / 2;
    const float bottom = origin.y + (visible.height - height) / 2;

    panel_ = engine::Node::create();
    panel_->retain();
    addOver(panel_, engine::LayerColor::create(engine::Color4B(0, 0, 0, 140), visible.width, visible.height));
    // back() is the backdrop just added, so this must come before the box is added.
    panel_->getChildren().back()->setPosition(origin);
    engine::LayerColor* box = engine::LayerColor::create(engine::Color4B(250, 250, 250, 255), width, height);
    box->setPosition(left, bottom);
    addOver(panel_, box);
    float top = bottom + height - padding;
    if (titleHeight > 0) {
        title->setPosition(left + width / 2, top - titleHeight / 2);
        addOver(panel_, title);
        top -= titleHeight + padding;
    }
    if (messageHeight > 0) {
        message->setPosition(left + width / 2, top - messageHeight / 2);
        addOver(panel_, message);
    }

    // This is the order from left to right; buttons with empty labels are dropped and the rest
    // share the width.
    const std::pair<int, const std::string*> all[] = {{DesktopDialogs::kNeutralButton, &alert.neutral},
                                                      {DesktopDialogs::kNegativeButton, &alert.negative},
                                                      {DesktopDialogs::kPositiveButton, &alert.positive}};
    std::vector<std::pair<int, std::string>> present;
    for (const auto& [code, label] : all)
        if (!label->empty()) present.emplace_back(code, *label);
    // With none present, size() - 1 would wrap and the width would divide by zero. For a visible
    // width of 1000, inner is 720 and gap 20, so two buttons are 350 wide, starting 40 and 410
    // from the box's left edge.
    if (!present.empty()) {
        const float gap = padding / 2;
        const float buttonWidth = (inner - gap * static_cast<float>(present.size() - 1)) / static_cast<float>(present.size());
        for (size_t i = 0; i < present.size(); ++i) {
            const engine::Rect rect(left + padding + static_cast<float>(i) * (buttonWidth + gap), bottom + padding,
                                    buttonWidth, buttonHeight);
            engine::LayerColor* button = engine::LayerColor::create(engine::Color4B(40, 110, 200, 255), rect.size.width,
                                                                    rect.size.height);
            button->setPosition(rect.origin);
            addOver(panel_, button);
            engine::Label* caption = text(present[i].second, visible.width * 0.035f,
                                          engine::Color4B(255, 255, 255, 255), rect.size.width);
            caption->setPosition(rect.getMidX(), rect.getMidY());
            addOver(panel_, caption);
            buttons_.push_back({present[i].first, rect});
        }
    }
    director->setOverlayNode(panel_);
}

// Gives a default Rect when the shown alert has no such button, or no panel stands.
engine::Rect AlertPanel::buttonRect(int buttonCode) const {
    for (const Button& button : buttons_)
        if (button.code == buttonCode) return button.rect;
    return engine::Rect();
}

// While a panel stands it returns true for presses, misses and repeated clicks too; only a release
// on a button answers. If answerAlert() returns false, a later click may try again.
bool AlertPanel::click(const engine::Vec2& point, bool released) {
    if (!panel_) return false;
    if (!released || answered_) return true;
    const auto hit = std::find_if(buttons_.begin(), buttons_.end(),
                                  [&point](const Button& button) { return button.rect.containsPoint(point); });
    // Answered once: the panel goes at the next update, after the answer lands.
    if (hit != buttons_.end()) answered_ = dialogs_.answerAlert(alertId_, hit->code);
    return true;
}

}  // namespace desktop
