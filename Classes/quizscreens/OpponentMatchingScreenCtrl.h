#pragma once

#include "screens/framework/ScreenCtrl.h"

#include <string>
#include <vector>

namespace zv {

// The controller of OpponentMatchingScreenView. Until the wheel is built
// each operation writes one line, "name(arguments)", to a journal.
class OpponentMatchingScreenCtrl : public ScreenCtrl {
public:
    void setEnabled(bool enabled) override;

    // 1: the level-up character is being loaded; 2: an opponent is searched.
    void setMode(int mode);
    // Stops the wheel's search for opponents and its pictures' loading. Nothing runs on the screen yet that it would stop.
    void stopSearching();
    // Releases the pictures the wheel kept alive.
    void clearAvatars();
    int getStopSearchingCount() const { return stopSearchingCount; }

    const std::vector<std::string>& getJournal() const { return journal; }
    void clearJournal() { journal.clear(); }

private:
    int stopSearchingCount = 0;
    std::vector<std::string> journal;
};

}  // namespace zv
