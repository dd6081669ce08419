#pragma once

#include "core/flow/Scenario.h"

#include <memory>
#include <string>

namespace zv {

class AvatarModel;

// The avatar gallery's flow. "galleryScreen.makeChoise" opens the gallery
// and remembers the screen state it was opened from ("SignUp2ScreenState"
// or "SettingsScreenState") to go back there; a choice goes back at once.
// Back at the opener, the chosen picture is brought onto the device under
// the busy overlay and published as "galleryScreen.choosed" {"image": URL}.
// A visit without a choice publishes nothing.
class GalleryScreenScenario : public Scenario {
public:
    static constexpr const char* kState = "GalleryScreenState";

    GalleryScreenScenario();
    ~GalleryScreenScenario() override;

    const std::string& getCallingState() const { return callingState; }
    void setCallingState(const std::string& state) { callingState = state; }
    // The URL chosen in this visit; empty before a choice.
    const std::string& getChosenPicture() const { return chosenPicture; }

    // The controller's listener: the URL the player tapped.
    void onPictureChosen(const std::string& url);

private:
    void bindCtrl();
    void deliverChoice();

    std::string callingState;
    std::string chosenPicture;
    std::shared_ptr<AvatarModel> avatarModel;
};

}  // namespace zv
