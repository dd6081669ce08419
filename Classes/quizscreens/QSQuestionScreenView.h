#pragma once

#include "core/flow/Callback.h"
#include "screens/framework/ScreenView.h"

namespace zv {

class PlayersPanel;

// The question screen: question, answers, players and hourglass. Addressed as "QSQuestionScreenState".
class QSQuestionScreenView : public ScreenView {
public:
    std::string getId() const override;
    void initWidgets() override;

    // Slides the hourglass down and the answers out to the right; `done` is
    // called once when the slide has ended.
    void transformFromQuestionScreenToWinLoseScreen(const Callback& done);

    // Null while the screen's widgets do not exist.
    PlayersPanel* getPlayersPanel() const { return isInited() ? playersPanel : nullptr; }

private:
    PlayersPanel* playersPanel = nullptr;
};

}  // namespace zv
