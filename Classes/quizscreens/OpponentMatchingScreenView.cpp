/*
 * Creates the two captions and the wheel of the matching screen and places them by the header's
 * bottom edge and the visible size. Each is shrunk below the background scale when it would be too
 * tall, then registered with its position and scale. If one of the three cannot be made, none is
 * registered.
 */
#include "quizscreens/OpponentMatchingScreenView.h"

#include "core/config/Config.h"
#include "core/log/ZVLog.h"
#include "engine/app/Director.h"
#include "engine/text/Label.h"
#include "quizscreens/WheelSelect.h"
#include "ui/UIHelper.h"

namespace zv {
namespace {

engine::Label* caption(const FontConfigTTF& font) {
    engine::Label* label = engine::Label::create();
    if (!label) return nullptr;
    font.configureLabel(label);
    // The layout reads the label's height before a real caption is set, so a blank stands in for
    // the text.
    label->setString(" ");
    return label;
}

// The scale that keeps a node of `height` within `limit` at the background scale `s`.
float fitted(float height, float limit, float s) { return s * height > limit && height > 0 ? limit / height : s; }

}  // namespace

std::string OpponentMatchingScreenView::getId() const { return "OpponentMatchingScreen"; }

void OpponentMatchingScreenView::initWidgets() {
    const engine::Size& visible = engine::Director::getInstance()->getVisibleSize();
    const float h = UIHelper::getInstance()->headerBottomY;
    const float s = Config::getInstance()->backgroundScale.x;
    const ConfigFonts& fonts = Config::getInstance()->fonts;
    upperCaption = caption(fonts.matchingLargeFont);
    lowerCaption = caption(fonts.matchingFont);
    wheel = WheelSelect::create();
    if (!upperCaption || !lowerCaption || !wheel) {
        ZV_LOG("--- matching screen: its widgets could not be made");
        return;
    }
    const float h1 = upperCaption->getContentSize().height;
    const float h2 = lowerCaption->getContentSize().height;
    // With h = 1000 the limit is 160: at s = 2 a caption 100 high would take 200, so it gets 1.6,
    // while one 60 high keeps 2.
    const float m = fitted(h1, 0.16f * h, s);
    const float t = fitted(wheel->getContentSize().height, 0.7f * h, s);
    const engine::Vec2 upper(visible.width / 2, 0.95f * h);
    // Goes down by half the scaled upper caption plus 0.4 of the lower one's unscaled height.
    const engine::Vec2 lower(visible.width / 2, 0.95f * h - 0.5f * h1 * m - 0.4f * h2);
    const engine::Vec2 centre(visible.width / 2, 0.35f * visible.height);
    struct Placed {
        engine::Node* node;
        engine::Vec2 position;
        float scale;
    };
    for (const Placed& p : {Placed{upperCaption, upper, m}, Placed{lowerCaption, lower, m}, Placed{wheel, centre, t}}) {
        p.node->setPosition(p.position);
        p.node->setScale(p.scale);
        getScreenWidgets().addNode(p.node);
        getScreenWidgets().addPosition(p.position);
        getScreenWidgets().addScale(p.scale);
    }
}

}  // namespace zv
