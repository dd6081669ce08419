#pragma once

#include "screens/transitions/Transition.h"

namespace zv {

class ScreenCtrl;
class ScreenView;

namespace heap {

// A transition that owns everything it holds: its destination state and
// every command in its stream, with the nested sequences and the states the
// commands apply. The three fillers build the ready-made kinds from the
// screen being left (fromView, fromCtrl) to the screen being entered
// (toView, toCtrl); each fills an empty transition only.
class Transition : public zv::Transition {
public:
    Transition() = default;
    // Frees every command (each with its state), then the destination.
    ~Transition() override;

    // The old screen slides out to the left and is removed while the new
    // one, added on the right, slides into its main placement.
    void setMoveLeft(AppScreen* screen, ScreenView* fromView, ScreenCtrl* fromCtrl, ScreenView* toView,
                     ScreenCtrl* toCtrl);
    // The mirror image of move left.
    void setMoveRight(AppScreen* screen, ScreenView* fromView, ScreenCtrl* fromCtrl, ScreenView* toView,
                      ScreenCtrl* toCtrl);
    // The old screen shrinks to nothing and is removed while the new one,
    // added at zero scale on its main positions, grows widget by widget.
    void setScaleSequentially(AppScreen* screen, ScreenView* fromView, ScreenCtrl* fromCtrl, ScreenView* toView,
                              ScreenCtrl* toCtrl);

private:
    bool isFilled() const;
};

}  // namespace heap
}  // namespace zv
