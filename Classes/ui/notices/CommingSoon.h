#pragma once

#include <functional>

namespace zv {

class DialogsCtrl;

// The two "Coming Soon!" message boxes, each shown once per installation:
// the flag is stored in the data store before the box shows, so a box that
// fails to show is not tried again either. Main thread only.
class CommingSoon {
public:
    static constexpr const char* kTitle = "Coming Soon!";
    static constexpr const char* kPowerUpsKey = "zV.showOnce.powerUps";
    static constexpr const char* kStatsKey = "zV.showOnce.stats";
    static constexpr const char* kPowerUpsMessage =
        "We are excited to give you Power-Ups for your games and are hard at work to develop them. Thanks for "
        "your patience!";
    static constexpr const char* kStatsMessage =
        "Soon you'll be able to see your stats and compare yourself to other Zevolant players. Hang tight - it's "
        "coming soon!";

    static void showOncePowerUps();
    static void showOnceStats();

    // Where the boxes are shown: the app controller's dialogs once it owns
    // them; until set (or after an empty one), a dialogs controller of this
    // class's own.
    using DialogsSource = std::function<DialogsCtrl&()>;
    static void setDialogsSource(DialogsSource source);
    // The dialogs the next box goes to.
    static DialogsCtrl& dialogs();

private:
    static void showOnce(const char* key, const char* message);
};

}  // namespace zv
