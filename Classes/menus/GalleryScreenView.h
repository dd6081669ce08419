#pragma once

#include "screens/framework/ScreenView.h"

namespace zv {

class Gallery;

// The avatar gallery. Addressed as "GalleryScreenState". Each visit builds
// a new gallery of the player's own pictures followed by the default
// avatars.
class GalleryScreenView : public ScreenView {
public:
    static constexpr const char* kFramePicture = "user-border-without-title.png";

    std::string getId() const override;
    void initWidgets() override;

    // The gallery built last, while the screen holds it.
    Gallery* getGallery() const;
    void forgetGallery() { gallery = nullptr; }

private:
    Gallery* gallery = nullptr;
};

}  // namespace zv
