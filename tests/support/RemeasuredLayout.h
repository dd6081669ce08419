#pragma once

#include "ui/UIHelper.h"

#include "engine/base/Vec2.h"

#include <vector>

namespace testing_support {

// The layout metrics measured again now (with the fonts, pictures and the
// visible size of the moment), until this goes: otherwise a test keeps what
// its first use of them measured.
class RemeasuredLayout {
public:
    RemeasuredLayout() : saved(copy(*UIHelper::getInstance())) {
        UIHelper measured;
        apply(copy(measured));
    }
    ~RemeasuredLayout() { apply(saved); }
    RemeasuredLayout(const RemeasuredLayout&) = delete;
    RemeasuredLayout& operator=(const RemeasuredLayout&) = delete;

private:
    struct Metrics {
        float scaleX, scaleY, labelScale, buttonHeight, buttonWidth, bottomMenuHeight, headerBottomY;
        engine::Vec2 visibleSize, halfVisibleSize;
        std::vector<float> layoutLines;
    };
    static Metrics copy(const UIHelper& h) {
        return {h.scaleX,         h.scaleY,        h.labelScale,  h.buttonHeight,    h.buttonWidth,
                h.bottomMenuHeight, h.headerBottomY, h.visibleSize, h.halfVisibleSize, h.layoutLines};
    }
    static void apply(const Metrics& m) {
        UIHelper* h = UIHelper::getInstance();
        h->scaleX = m.scaleX;
        h->scaleY = m.scaleY;
        h->labelScale = m.labelScale;
        h->buttonHeight = m.buttonHeight;
        h->buttonWidth = m.buttonWidth;
        h->bottomMenuHeight = m.bottomMenuHeight;
        h->headerBottomY = m.headerBottomY;
        h->visibleSize = m.visibleSize;
        h->halfVisibleSize = m.halfVisibleSize;
        h->layoutLines = m.layoutLines;
    }
    Metrics saved;
};

}  // namespace testing_support
