#pragma once

namespace zv {

class AppScreen;

// Shows and hides the busy overlay over whatever screen is shown.
class BusyScreenCtrl {
public:
    // The root screen the overlay goes on; given by the root screen.
    void setScreen(AppScreen* screen) { this->screen = screen; }

    // Unless it is up already.
    void show();
    void hide();
    // While the overlay's widgets exist.
    bool isShowing() const;

private:
    AppScreen* screen = nullptr;
};

}  // namespace zv
