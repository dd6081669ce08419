#pragma once

#include "screens/ScreenView.h"

namespace zv {

// The first screen of a new guest: play now or play a friend. Addressed as "EasyStartScreenState".
class EasyStartScreenView : public ScreenView {
public:
    std::string getId() const override;
    void initWidgets() override;
};

}  // namespace zv
