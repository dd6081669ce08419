#pragma once

#include <memory>

namespace zv {

class ScreenStateMain;

// Slides a group of widgets (the header, the footer) in or out. The state
// under way is kept until it has shown or the next slide replaces it, so an
// interrupted slide leaks nothing. Main thread only.
class ScreenSlide {
public:
    ScreenSlide();
    ~ScreenSlide();
    ScreenSlide(const ScreenSlide&) = delete;
    ScreenSlide& operator=(const ScreenSlide&) = delete;

    // Nothing when the widgets already stand where `state` puts them.
    void to(std::unique_ptr<ScreenStateMain> state);

private:
    std::unique_ptr<ScreenStateMain> running;
};

}  // namespace zv
