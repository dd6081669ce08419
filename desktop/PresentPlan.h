#pragma once

#include <cstdint>

namespace desktop {

// What the window does with each frame so that only what changed goes up
// to its texture and an unchanged frame costs nothing: the texture takes
// the rectangle the renderer drew again, and the window is drawn and shown
// only when the texture changed or the window itself asks for it (exposed,
// resized, restored). A new texture, or one whose pixels were lost, takes
// the whole frame.
class PresentPlan {
public:
    // A rectangle of frame pixels, [x0, x1) × [y0, y1).
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x0 >= x1 || y0 >= y1; }
        int64_t area() const { return empty() ? 0 : static_cast<int64_t>(x1 - x0) * (y1 - y0); }
        bool operator==(const Box& other) const {
            return x0 == other.x0 && y0 == other.y0 && x1 == other.x1 && y1 == other.y1;
        }
    };
    struct Step {
        Box upload;            // the frame's pixels the texture takes; empty: none
        bool present = false;  // draw the texture to the window and show it
    };

    // A frame of width × height whose pixels changed inside `changed` since
    // the frame planned before (any part outside the frame is dropped).
    Step next(int width, int height, const Box& changed);
    // The window must be drawn again, its texture still holds the frame.
    void redrawWindow() { windowStale_ = true; }
    // The texture no longer holds the frame (made anew, a failed upload, a
    // lost device): the next frame goes up whole.
    void textureLost() { textureValid_ = false; }

private:
    int width_ = 0;
    int height_ = 0;
    bool textureValid_ = false;
    bool windowStale_ = true;
};

}  // namespace desktop
