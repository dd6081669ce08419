#pragma once

#include "core/Callback.h"
#include "screens/ScreenView.h"

namespace zv {

// The question screen: question, answers, players and hourglass. Addressed as "QSQuestionScreenState".
class QSQuestionScreenView : public ScreenView {
public:
    std::string getId() const override;
    void initWidgets() override;

    // Slides the hourglass down and the answers out to the right; `done` is
    // called once when the slide has ended.
    void transformFromQuestionScreenToWinLoseScreen(const Callback& done);
};

}  // namespace zv
