#pragma once

#include "screens/framework/ScreenCtrl.h"
#include "screens/frame/ScreenSlide.h"

#include <cstdint>
#include <vector>

namespace zv {

class HeaderView;

// The header: slides the logo in and out, and opens the developer test mode
// when the tap code (six taps on the logo's halves, 1 left, 2 right) is
// entered as the first taps of a series within 5 seconds.
class HeaderCtrl : public ScreenCtrl {
public:
    static constexpr const char* kTestModeTimer = "testmodetimer";
    static constexpr float kTestModeSeconds = 5.0f;

    HeaderCtrl();
    ~HeaderCtrl() override;

    void init(ScreenView* view) override;
    void setEnabled(bool enabled) override;

    // To the main place, or up out of sight; nothing when already there.
    void show();
    void hide();
    bool isShown() const;
    // Builds the header on the root screen in its hidden place, unanimated.
    void create();

    // One tap on a half of the logo: 1 left, 2 right.
    void checkTestMode(int button);
    void resetTestModeSet();
    const std::vector<int32_t>& getEnteredTaps() const { return enteredTaps; }

    // The tap code setting; never logged.
    static const std::vector<int32_t>& testModeTapCodeSetting();

    // Taps count only once the start-up chain has finished.
    bool testModeTapsEnabled = false;

private:
    HeaderView* view = nullptr;
    std::vector<int32_t> testModeTapCode;
    std::vector<int32_t> enteredTaps;
    ScreenSlide slide;
};

}  // namespace zv
