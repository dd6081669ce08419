/*
 * Declares the link between the statistics flow and its view; getView() is null until init()
 * receives a matching view.
 */
#pragma once

#include "core/json/ApiObject.h"
#include "screens/framework/ScreenCtrl.h"

namespace zv {

class StatScreenView;

// The controller of StatScreenView.
class StatScreenCtrl : public ScreenCtrl {
public:
    void init(ScreenView* view) override;
    void setEnabled(bool enabled) override;
    void setStats(const ApiObject& stats);
    StatScreenView* getView() const { return view; }

private:
    StatScreenView* view = nullptr;
};

}  // namespace zv
