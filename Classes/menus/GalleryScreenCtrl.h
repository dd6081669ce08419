#pragma once

#include "screens/framework/ScreenCtrl.h"

namespace zv {

// The controller of GalleryScreenView.
class GalleryScreenCtrl : public ScreenCtrl {
public:
    void setEnabled(bool enabled) override;
};

}  // namespace zv
