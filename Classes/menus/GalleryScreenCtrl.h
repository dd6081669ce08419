#pragma once

#include "menus/Gallery.h"
#include "screens/framework/ScreenCtrl.h"

namespace zv {

// The controller of GalleryScreenView.
class GalleryScreenCtrl : public ScreenCtrl {
public:
    void setEnabled(bool enabled) override;

    // The screen's picture grid.
    Gallery& getGallery() { return gallery; }

private:
    Gallery gallery;
};

}  // namespace zv
