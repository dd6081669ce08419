#pragma once

#include "screens/framework/ScreenCtrl.h"

#include <string>
#include <vector>

namespace zv {

// The controller of QSNextActionLoggedInScreenView. Until its widgets are
// built each operation writes one line, "name(arguments)", to a journal.
class QSNextActionLoggedInScreenCtrl : public ScreenCtrl {
public:
    void setEnabled(bool enabled) override;

    // 1 play again, 2 try to level up, 3 return home, 5 the rating prompt.
    void setMode(int mode);
    void showText(const std::string& text);
    void showKeepGoing();

    const std::vector<std::string>& getJournal() const { return journal; }
    void clearJournal() { journal.clear(); }

private:
    std::vector<std::string> journal;
};

}  // namespace zv
