#pragma once

#include "core/flow/Callback.h"
#include "screens/framework/ScreenCtrl.h"

#include <string>

namespace zv {

class FriendModel;
class Profile;
class QSResultWithFriendScreenViewBase;

// What the two result controllers of a game with a friend share: the two
// players, "Play Again" and its listener (called with null on release, only
// when set). Without built widgets (before init, after deinit) an
// operation touches no widget and logs. Main thread only.
class QSResultWithFriendScreenCtrlBase : public ScreenCtrl {
public:
    void init(ScreenView* view) override;
    void deinit() override;
    void setEnabled(bool enabled) override;

    void setLeftPlayer(const Profile& player);
    void setRightPlayer(const FriendModel& opponent);
    // The view's holder scales in, then `cb`.
    void showPlayAgain(const Callback& cb);
    void setPlayAgainListener(const Callback& listener) { playAgainListener = listener; }
    // The release of "Play Again".
    void onPlayAgain();

protected:
    // The view while its widgets exist; else null, with a log line naming `operation`.
    QSResultWithFriendScreenViewBase* widgets(const char* operation) const;

    QSResultWithFriendScreenViewBase* view = nullptr;
    Callback playAgainListener;

private:
    void setPlayer(bool left, const std::string& nickname, const std::string& avatar, const std::string& level);
};

}  // namespace zv
