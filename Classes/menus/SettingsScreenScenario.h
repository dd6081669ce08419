#pragma once

#include "core/flow/Scenario.h"

#include <string>

namespace zv {

// The settings screen's flow: sound, quiz speed, feedback (also asked for
// by other screens with "feedback.request"), the category preferences, and
// the picture change through the avatar gallery.
class SettingsScreenScenario : public Scenario {
public:
    static constexpr const char* kState = "SettingsScreenState";

    SettingsScreenScenario();
    ~SettingsScreenScenario() override;

    // Shows the player's picture and level, when there is a session.
    void fill();
    // "faster" 0, "normal" 1, "slower" 2, anything else 1.
    static int speedIndex(const std::string& speed);
    // The reverse; empty for an index outside.
    static std::string speedValue(int index);

private:
    void bindCtrl(bool on);
    void arrive();
    void pictureChosen(const std::string& image);
    void requestFeedback();
    bool isCurrent() { return getCurrentScreenName() == kState; }
};

}  // namespace zv
