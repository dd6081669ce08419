#pragma once

#include "screens/framework/ScreenView.h"

namespace zv {

// The home screen: the feed of ongoing games and tips, and the play buttons. Addressed as "HomeScreenState".
class HomeScreenView : public ScreenView {
public:
    std::string getId() const override;
    void initWidgets() override;
};

}  // namespace zv
