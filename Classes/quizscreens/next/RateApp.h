#pragma once

// The game's own page in the app store, opened when a player agrees to rate
// the game. Outside the game's namespace, as the platform glue is.
class RateApp {
public:
    static constexpr const char* kStorePage = "market://details?id=com.zevolant";

    // Asks the application to open the store page; the answer is not looked
    // at. Without an application object nothing happens (logged).
    static void showRatePage();
};
