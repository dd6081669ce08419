#pragma once

#include "core/json/ApiObject.h"
#include "core/flow/Scenario.h"

#include <atomic>
#include <memory>
#include <string>

namespace zv {

class Api;
class CategoryScreenCtrl;
class CategoryScreenView;

// The category preferences' flow. Each arrival loads the categories under
// the hourglass (shown at least a second); each slider change writes the
// whole set to "category.json" in the writable folder, the store-and-forward
// log of unsent preferences: {"sid", "data"}, or "{}" once sent. Leaving
// the screen sends it, as do the start-up chain and a reconnection.
class CategoryScreenScenario : public Scenario {
public:
    static constexpr const char* kFileName = "category.json";
    static constexpr const char* kState = "CategoryScreenState";
    static constexpr float kLeastLoadingTime = 1.0f;

    explicit CategoryScreenScenario(Api& api);
    CategoryScreenScenario();

    // Sends the stored preferences, when the file holds some
    // ("setCategoriesPreferences"), under the current session id. Only a
    // reply with "code" 1 empties the file to "{}", and only when no newer
    // change was written meanwhile. A damaged file is logged and emptied.
    void sendLog();
    // A change was written to the file.
    void setEdited() { shared->edited.store(true); }
    bool isEdited() const { return shared->edited.load(); }
    bool isLoading() const { return shared->loading.load(); }

    // Where the player came from ("tips" or "settings"); set by the opener
    // before its transition, consumed when the screen is left.
    std::string openedFrom;

private:
    // What the server's replies reach, also after the scenario has gone.
    struct Shared {
        ApiObject loadedCategories;
        std::atomic<bool> edited{false};
        std::atomic<bool> loading{false};
    };

    void sendJsonToServer();
    void installListener();
    void onArrived();
    void onLoaded();
    void onLeft();
    void onChanged();
    CategoryScreenCtrl* ctrl();
    CategoryScreenView* view();

    Api& api;
    ApiObject pendingRequest;
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    // Expires with the scenario: late joins find nothing to fill.
    std::shared_ptr<CategoryScreenScenario*> self = std::make_shared<CategoryScreenScenario*>(this);
};

}  // namespace zv
