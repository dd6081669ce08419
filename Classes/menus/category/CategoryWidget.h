#pragma once

#include "core/json/ApiObject.h"

#include "engine/scene/Node.h"

#include <string>
#include <vector>

namespace engine {
class ClippingNode;
class Label;
class Sprite;
class Touch;
namespace ui {
class PanelButton;
}  // namespace ui
}  // namespace engine

namespace zv {

class CategoryScreenView;
class SubcategoryWidget;

// Seconds a fold of a category row takes.
extern float timeExpandAnimation;

// One category of the preferences screen: a fold sign and the title on one
// row, and below it a clipped panel of subcategory sliders that slides open
// and shut linearly. The fold button is invisible and disabled: the
// screen's touch layer decides when a touch toggles it.
class CategoryWidget : public engine::Node {
public:
    static CategoryWidget* create();
    bool init() override;

    void setTitle(const std::string& text);
    const std::string& getTitle() const { return title; }
    void setParentView(CategoryScreenView* view) { parentView = view; }
    void setLocked(bool value);
    bool isLocked() const { return locked; }
    // The title followed by " (unlock at level N)".
    void setUnlocksAt(int level);
    void addSubcategory(int id, const std::string& name, float preference);

    float getFoldSize() const;
    // The title label's right edge.
    float getWidth() const;
    engine::ClippingNode* getClipper() const { return clipper; }
    void setNewWidth(float width);
    // {"name"} and, with sliders, "subcategories" [{"preference", "name", "id"}].
    ApiObject buildJson() const;

    // The fold toggle; acts on touch-up-inside when no fold is running.
    void onButtonExpandTouched(engine::Ref* sender, int eventType);
    void update(float dt) override;
    // The tap test at the end of a touch: true when it toggled the fold.
    bool isTouched(engine::Touch* touch);
    // The grab test at the start of a touch; a touch on the fold button
    // toggles it at once. The float is not used.
    SubcategoryWidget* getTouchedSlider(engine::Touch* touch, float& unused);
    void reportValueChange();

    bool isExpanded() const { return expanded; }
    bool isAnimating() const { return animating; }
    float getShownHeight() const { return shownHeight; }
    engine::Node* getPanel() const { return panel; }
    engine::Label* getTitleLabel() const { return titleLabel; }
    engine::Label* getFoldSign() const { return foldSign; }
    engine::ui::PanelButton* getFoldButton() const { return foldButton; }
    const std::vector<SubcategoryWidget*>& getSubcategories() const { return subcategories; }

protected:
    CategoryWidget() = default;

private:
    bool onFoldButton(const engine::Vec2& worldPoint) const;
    bool inPanel(const engine::Vec2& worldPoint) const;
    void resizeClip(const engine::Size& size);

    engine::Node* panel = nullptr;
    std::vector<SubcategoryWidget*> subcategories;
    float panelHeight = 0;
    engine::ClippingNode* clipper = nullptr;
    engine::Sprite* stencil = nullptr;
    engine::Label* titleLabel = nullptr;
    engine::Label* foldSign = nullptr;
    engine::ui::PanelButton* foldButton = nullptr;
    bool expanded = false;
    bool animating = false;
    bool locked = false;
    float elapsed = 0;
    float shownHeight = 0;
    std::string title;
    CategoryScreenView* parentView = nullptr;
};

}  // namespace zv
