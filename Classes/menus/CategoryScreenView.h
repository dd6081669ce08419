#pragma once

#include "core/json/ApiObject.h"
#include "core/flow/Callback.h"
#include "screens/framework/ScreenView.h"

#include "engine/base/Size.h"

#include <functional>
#include <vector>

namespace engine {
class Node;
}  // namespace engine

namespace zv {

class CategoryTouch;
class CategoryWidget;
class Hourglass;
class ScrollView;

// The size of the category list's scroll area, set by every build.
extern engine::Size sizeContaner;

// The category preferences screen: a vertical list of foldable category
// rows with their sliders, and an hourglass while the list loads.
// Addressed as "CategoryScreenState". Widgets, in registration order: the
// scroll view, the hourglass holder, the touch layer.
class CategoryScreenView : public ScreenView {
public:
    std::string getId() const override;
    void initWidgets() override;

    void setSendJsonToServerListener(const Callback& listener) { sendJsonListener = listener; }
    // Rebuilds the rows from a "getCategoriesPreferences" reply.
    void setCategory(const ApiObject& reply);
    // A fold of `row` changed its open height by `delta`: the list grows and
    // the rows after it move down.
    void expandCategory(CategoryWidget* row, float delta);
    void reportValueChange(CategoryWidget* row);
    void doForEachCategoryBelow(CategoryWidget* row, const std::function<void(CategoryWidget*)>& fn);
    void resizeView(CategoryWidget* row, float factor);

    const std::vector<CategoryWidget*>& getCategories() const { return categories; }
    ScrollView* getScrollView() const { return scrollView; }
    engine::Node* getContainer() const { return container; }
    engine::Node* getCategoriesLayer() const { return categoriesLayer; }
    Hourglass* getHourglass() const { return hourglass; }
    engine::Node* getHourglassHolder() const { return hourglassHolder; }
    CategoryTouch* getTouchLayer() const { return touchLayer; }

private:
    Callback sendJsonListener;
    ScrollView* scrollView = nullptr;
    engine::Node* container = nullptr;
    engine::Node* categoriesLayer = nullptr;
    std::vector<CategoryWidget*> categories;
    Hourglass* hourglass = nullptr;
    engine::Node* hourglassHolder = nullptr;
    CategoryTouch* touchLayer = nullptr;
};

}  // namespace zv
