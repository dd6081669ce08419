#pragma once

namespace zv {

class AppScreen;
class BusyScreenView;

// Shows and hides the busy overlay over whatever screen is current. Flows
// show it while the player waits for the server and hide it when the answer
// or the failure comes. Main thread only.
class BusyScreenCtrl {
public:
    // The root screen the overlay goes on, whose views hold the overlay's;
    // given by the root screen. Until then show and hide do nothing.
    void setScreen(AppScreen* root) { screen = root; }

    // Grows the hourglass in from nothing and dims the screen; nothing while
    // the overlay is on screen or still leaving it.
    void show();
    // Shrinks and fades the overlay away, then takes it off the screen.
    void hide();
    // True from show until the exit has ended.
    bool isShowing() const;

private:
    BusyScreenView* view() const;

    AppScreen* screen = nullptr;
};

}  // namespace zv
