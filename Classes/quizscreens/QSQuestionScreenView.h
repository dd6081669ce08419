#pragma once

#include "screens/ScreenView.h"

namespace zv {

// The question screen: question, answers, players and hourglass. Addressed as "QSQuestionScreenState".
class QSQuestionScreenView : public ScreenView {
public:
    std::string getId() const override;
    void initWidgets() override;
};

}  // namespace zv
