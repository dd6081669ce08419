#pragma once

#include "screens/framework/ScreenViewTool.h"

#include <string>

namespace engine {
class Node;
}  // namespace engine

namespace zv {

// A screen's view: builds the screen's widgets and records where each sits
// when the screen is shown normally. The widgets become direct children of
// the root layer while the screen is present; the order in which a view
// registers them is the order the screen states move them in. Views live
// for the whole run, their widgets come and go. Main thread only.
class ScreenView {
public:
    ScreenView() = default;
    virtual ~ScreenView() = default;
    ScreenView(const ScreenView&) = delete;
    ScreenView& operator=(const ScreenView&) = delete;

    // The view id, such as "HomeScreen"; the screen's main state is named
    // by it followed by "State".
    virtual std::string getId() const = 0;
    // Creates the widgets and registers each with its main position and,
    // when the view uses scales, its main scale. Does not add them to the
    // screen.
    virtual void initWidgets() = 0;
    // The visibility of every registered node, in list order.
    virtual void setVisible(bool visible);

    ScreenViewTool& getScreenWidgets() { return screenWidgets; }
    const ScreenViewTool& getScreenWidgets() const { return screenWidgets; }
    // Every registered node at once on its main position.
    void setPositions();
    // Whether the widgets exist (the tool holds a node).
    bool isInited() const;
    // Registers a node that is already placed: its current position and scale.
    void addWidget(engine::Node* node);

private:
    ScreenViewTool screenWidgets;
};

}  // namespace zv
