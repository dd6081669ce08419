#pragma once

#include "api/ApiObject.h"
#include "core/flow/Scenario.h"

#include <atomic>
#include <memory>
#include <string>

namespace zv {

class Api;

// The category preferences' flow. "category.json" in the writable folder
// holds the preferences not yet sent: {"sid", "data"}, or "{}" once sent.
class CategoryScreenScenario : public Scenario {
public:
    static constexpr const char* kFileName = "category.json";

    explicit CategoryScreenScenario(Api& api);
    CategoryScreenScenario();

    // Sends the stored preferences, when the file holds some
    // ("setCategoriesPreferences"); on success the file becomes "{}" unless
    // a newer change was written meanwhile. Reports nothing.
    void sendLog();
    // A change was written to the file.
    void setEdited() { edited->store(true); }

    // Where the player came from ("tips" or "settings"), written by the
    // opener before it asks for the screen.
    std::string openedFrom;

private:
    void sendJsonToServer();

    Api& api;
    ApiObject pendingRequest;
    // Shared with the replies, which may come after the scenario is gone.
    std::shared_ptr<std::atomic<bool>> edited = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace zv
