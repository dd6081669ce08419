#pragma once

#include "screens/framework/ScreenCtrl.h"

#include <string>
#include <vector>

namespace zv {

// The controller of QSWinLoseScreenView. Until its widgets are built each
// operation writes one line, "name(arguments)", to a journal.
class QSWinLoseScreenCtrl : public ScreenCtrl {
public:
    void setEnabled(bool enabled) override;

    // The one-line verdict.
    void setQuizResultLabel(const std::string& text);
    // An empty path shows no picture.
    void showImage(const std::string& path);
    void setPlayersPanelPoints(int left, int right);

    const std::vector<std::string>& getJournal() const { return journal; }
    void clearJournal() { journal.clear(); }

private:
    std::vector<std::string> journal;
};

}  // namespace zv
