/*
 * Hands the store page's address to the running application, or only logs when there is none.
 */
#include "quizscreens/next/RateApp.h"

#include "core/log/ZVLog.h"

#include "engine/app/Application.h"

void RateApp::showRatePage() {
    engine::Application* app = engine::Application::getInstance();
    if (!app) {
        ZV_LOG("--- RateApp::showRatePage: no application to open the store page");
        return;
    }
    app->openURL(kStorePage);
}
