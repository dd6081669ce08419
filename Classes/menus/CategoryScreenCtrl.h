#pragma once

#include "core/json/ApiObject.h"
#include "core/flow/Callback.h"
#include "screens/framework/ScreenCtrl.h"

namespace zv {

class CategoryScreenView;

// The controller of CategoryScreenView: fills the list and passes every
// slider change on to the send-JSON listener (called with null).
class CategoryScreenCtrl : public ScreenCtrl {
public:
    void init(ScreenView* view) override;
    void setEnabled(bool enabled) override;
    void setSendJsonListener(const Callback& listener) { sendJsonListener = listener; }
    void setCategory(const ApiObject& reply);
    CategoryScreenView* getView() const { return view; }

private:
    CategoryScreenView* view = nullptr;
    Callback sendJsonListener;
};

}  // namespace zv
