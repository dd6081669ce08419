#pragma once

#include "core/flow/Callback.h"
#include "screens/framework/ScreenCtrl.h"

namespace zv {

class FAQScreenView;

// The controller of FAQScreenView: passes the page's taps on to its two
// listeners (with null) while enabled.
class FAQScreenCtrl : public ScreenCtrl {
public:
    void init(ScreenView* view) override;
    void setEnabled(bool value) override { enabled = value; }
    void setFeedbackListener(const Callback& listener) { feedbackListener = listener; }
    void setCopyToClipboardListener(const Callback& listener) { copyToClipboardListener = listener; }
    FAQScreenView* getView() const { return view; }

private:
    FAQScreenView* view = nullptr;
    bool enabled = false;
    Callback feedbackListener;
    Callback copyToClipboardListener;
};

}  // namespace zv
