#pragma once

#include "api/Api.h"
#include "game/models/ModelsCtrl.h"
#include "core/app/ZVAppCtrl.h"

namespace testing_support {

// An app controller of the test's own, without scenarios unless asked,
// over models of its own: what ZVAppCtrl::getInstance and
// ModelsCtrl::getInstance give until it goes away.
class InstalledAppCtrl {
public:
    InstalledAppCtrl() : InstalledAppCtrl(*zv::Api::getInstance()) {}
    explicit InstalledAppCtrl(zv::Api& api) : models(api), app(models, api) {
        zv::ModelsCtrl::install(&models);
        zv::ZVAppCtrl::install(&app);
    }
    ~InstalledAppCtrl() {
        zv::ZVAppCtrl::install(nullptr);
        zv::ModelsCtrl::install(nullptr);
    }
    InstalledAppCtrl(const InstalledAppCtrl&) = delete;
    InstalledAppCtrl& operator=(const InstalledAppCtrl&) = delete;

    zv::ModelsCtrl models;
    zv::ZVAppCtrl app;
};

}  // namespace testing_support
