#include "menus/CategoryScreenScenario.h"

#include "api/Api.h"
#include "core/config/Files.h"
#include "core/log/ZVLog.h"

namespace zv {

CategoryScreenScenario::CategoryScreenScenario(Api& api) : api(api) {}

CategoryScreenScenario::CategoryScreenScenario() : CategoryScreenScenario(*Api::getInstance()) {}

void CategoryScreenScenario::sendLog() {
    const std::string text = Files::getInstance()->readStringFromFile(kFileName);
    if (text.size() < 3) return;
    pendingRequest.parseJSON(text);
    if (!pendingRequest.isObject() || !pendingRequest.hasMemeber("data")) {
        ZV_LOG("CategoryScreenScenario sendLog: category-log file possibly corrupted");
        return;
    }
    sendJsonToServer();
}

void CategoryScreenScenario::sendJsonToServer() {
    edited->store(false);
    // A change written while the request runs stays for the next send.
    api.call(
        "Game", "setCategoriesPreferences", pendingRequest,
        [edited = edited](const ApiObject&) {
            if (!edited->load()) Files::getInstance()->writeStringToFile("{}", kFileName);
        },
        {});
}

}  // namespace zv
