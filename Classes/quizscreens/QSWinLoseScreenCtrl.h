#pragma once

#include "core/flow/Callback.h"
#include "screens/framework/ScreenCtrl.h"

#include <string>
#include <vector>

namespace zv {

class FriendModel;
class Profile;
class QSWinLoseScreenView;

// The controller of QSWinLoseScreenView: the game flows fill the verdict,
// the picture and the points through it. Each operation writes one line,
// "name(arguments)", to a journal. While no screen is bound (before init,
// after deinit) the operations touch nothing and log; a callback then runs
// on the next frame, never inside the call. Main thread only.
class QSWinLoseScreenCtrl : public ScreenCtrl {
public:
    void init(ScreenView* view) override;
    void deinit() override;
    void setEnabled(bool enabled) override;

    // The verdict lines, fully opaque, at once; the lines not given empty.
    void setQuizResultLabel(const std::string& text);
    void setQuizResultLabel(const std::string& text, const std::string& text2);
    void setQuizResultLabel(const std::string& text, const std::string& text2, const std::string& text3);
    // The first two lines fade out, change and fade in; `done` after the
    // first line's.
    void fadeQuizResultLabel(const std::string& text, const std::string& text2, const Callback& done);
    // The three lines fade out; `done` after the first line's.
    void fadeOutQuizResultLabel(const Callback& done);
    void fadeInMessage(const std::string& text, const Callback& done);
    void fadeOutMessage(const Callback& done);
    // An empty name, or one the texture cache does not hold, shows none.
    void showImage(const std::string& path);
    void setTotalPoints(const std::string& text);
    void setPlayersPanelPoints(int left, int right);
    void setLeftPlayer(const Profile& player);
    void setRightPlayer(const FriendModel& opponent);

    const std::vector<std::string>& getJournal() const { return journal; }
    void clearJournal() { journal.clear(); }

private:
    // The bound view with its widgets, else null (logged with `operation`).
    QSWinLoseScreenView* bound(const char* operation) const;
    void showLines(const std::string& text, const std::string& text2, const std::string& text3);
    void setPlayer(bool left, const std::string& nickname, const std::string& avatar, const std::string& level);

    QSWinLoseScreenView* view = nullptr;
    std::vector<std::string> journal;
};

}  // namespace zv
