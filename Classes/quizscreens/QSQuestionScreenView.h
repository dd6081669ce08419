#pragma once

#include "screens/ScreenView.h"

namespace zv {

class PlayersPanel;

// The question screen: question, answers, players and hourglass. Addressed as "QSQuestionScreenState".
class QSQuestionScreenView : public ScreenView {
public:
    std::string getId() const override;
    void initWidgets() override;

    // Null while the screen's widgets do not exist.
    PlayersPanel* getPlayersPanel() const { return isInited() ? playersPanel : nullptr; }

private:
    PlayersPanel* playersPanel = nullptr;
};

}  // namespace zv
