#pragma once

#include "screens/ScreenCtrl.h"

namespace zv {

// The controller of GalleryScreenView.
class GalleryScreenCtrl : public ScreenCtrl {
public:
    void setEnabled(bool enabled) override;
};

}  // namespace zv
