#pragma once

#include "core/flow/Scenario.h"

namespace zv {

// The FAQ's flow: a feedback link opens the native feedback dialog, whose
// text goes to the server; a copied address is confirmed in a message box.
class FAQScreenScenario : public Scenario {
public:
    static constexpr const char* kState = "FAQScreenState";
    static constexpr const char* kCopiedMessage = "Address was copied to device's clipboard.";

    FAQScreenScenario();

private:
    void installListeners();
};

}  // namespace zv
