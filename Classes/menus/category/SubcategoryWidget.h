#pragma once

#include "engine/base/Rect.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {
class Label;
class Touch;
namespace ui {
class Slider;
}  // namespace ui
}  // namespace engine

namespace zv {

class CategoryWidget;

// One subcategory's five-step preference slider with its name above and
// "few", "normal" and "lots!" below. The slider takes no touches itself:
// the screen's touch layer routes them here.
class SubcategoryWidget : public engine::Node {
public:
    static SubcategoryWidget* create();
    bool init() override;

    void setTitle(const std::string& text);
    const std::string& getTitle() const { return title; }
    void setJsonId(int id) { jsonId = id; }
    int getJsonId() const { return jsonId; }
    void setCategoryWidget(CategoryWidget* row) { categoryWidget = row; }
    CategoryWidget* getCategoryWidget() const { return categoryWidget; }

    // Clamped to 0..1 (with a log line), then snapped to the nearest of the
    // five steps.
    void setPreference(float preference);
    // The step as a fraction: 0, 0.25, 0.5, 0.75 or 1.
    float getPreference() const;
    // A drag on the grabbed slider: the preference follows the touch across
    // the whole widget and the set is stored.
    void touchMove(engine::Touch* touch);
    // Three ball sizes each way, centred on the ball, in the slider's space.
    engine::Rect getBallBoundingBox() const;
    // Whether the world point lies in the ball's hit box.
    bool isOnBall(const engine::Vec2& worldPoint) const;

    engine::ui::Slider* getSlider() const { return slider; }
    engine::Label* getTitleLabel() const { return titleLabel; }

protected:
    SubcategoryWidget() = default;

private:
    engine::ui::Slider* slider = nullptr;
    engine::Label* titleLabel = nullptr;
    engine::Label* fewLabel = nullptr;
    engine::Label* lotsLabel = nullptr;
    engine::Label* normalLabel = nullptr;
    CategoryWidget* categoryWidget = nullptr;
    std::string title;
    int jsonId = 0;
};

}  // namespace zv
