#pragma once

#include "engine/base/Vec2.h"

#include <vector>

namespace engine {
class Layer;
}

// The layout metrics of the screens, measured once from the common pictures
// (background, avatar border, header logo, standard button, bottom menu) so
// that views need not load them again. All values are in design
// coordinates; W and H are the visible size.
class UIHelper {
public:
    // Measured on the first call, on the main thread, once the engine knows
    // the visible size and the search paths are set.
    static UIHelper* getInstance();
    // Forgets the measurement: the next getInstance() measures again, as a
    // new process does (tests, each with an engine of its own).
    static void resetForTests();

    // Measures now, from the engine's current visible size and pictures.
    UIHelper();
    ~UIHelper();
    UIHelper(const UIHelper&) = delete;
    UIHelper& operator=(const UIHelper&) = delete;

    // A debug aid: the index of each standard height as a label at
    // x = W * 0.9 on that height.
    void drawGrid(engine::Layer& layer) const;

    // W and H over the background picture's width and height.
    float scaleX = 1;
    float scaleY = 1;
    engine::Vec2 visibleSize;
    // The centre of the visible area.
    engine::Vec2 halfVisibleSize;
    // The scale of a label of the panel font beside an avatar border.
    float labelScale = 1;
    // A standard button at scale scaleX.
    float buttonHeight = 0;
    float buttonWidth = 0;
    // The bottom menu stretched to the visible width.
    float bottomMenuHeight = 0;
    // The lower edge of the header logo placed against the top.
    float headerBottomY = 0;
    // Six standard heights, top to bottom: 0 above the avatar border, 1 its
    // centre, 2 above the button menu, 3 its centre, 4 below it, 5 between
    // the buttons and the bottom menu.
    std::vector<float> layoutLines;
};
