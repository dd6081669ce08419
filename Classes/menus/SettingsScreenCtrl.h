#pragma once

#include "core/flow/Callback.h"
#include "screens/framework/ScreenCtrl.h"

#include <string>

namespace zv {

class SettingsScreenView;

// The controller of SettingsScreenView. The sound listener receives a
// pointer to 1 for sound on and 0 for off; the speed listener a pointer to
// the speed index (0 faster, 1 normal, 2 slower); the others null.
class SettingsScreenCtrl : public ScreenCtrl {
public:
    void init(ScreenView* view) override;
    void deinit() override;
    // Every control but the speed switch.
    void setEnabled(bool enabled) override;

    void setSoundsEnableListener(const Callback& listener) { soundsEnableListener = listener; }
    void setFeedbackListener(const Callback& listener) { feedbackListener = listener; }
    void setOpenCategoriesListener(const Callback& listener) { openCategoriesListener = listener; }
    void setChangePictureListener(const Callback& listener) { changePictureListener = listener; }
    void setSpeedSelectedListener(const Callback& listener) { speedSelectedListener = listener; }

    // 1 shows sound on.
    void setSoundEnabled(int enabled);
    void setSpeedIndex(int index);
    void setAvatar(const std::string& path);
    void setLevel(const std::string& text);

    SettingsScreenView* getView() const { return view; }

private:
    void changePicture();

    SettingsScreenView* view = nullptr;
    Callback soundsEnableListener;
    Callback feedbackListener;
    Callback openCategoriesListener;
    Callback changePictureListener;
    Callback speedSelectedListener;
};

}  // namespace zv
