#pragma once

#include "screens/framework/ScreenView.h"

namespace zv {

// The avatar gallery. Addressed as "GalleryScreenState".
class GalleryScreenView : public ScreenView {
public:
    std::string getId() const override;
    void initWidgets() override;
};

}  // namespace zv
