#pragma once

#include <map>
#include <string>

// The analytics service of the app's Java part. Every call does nothing
// unless the game talks to the default server, so test servers send no
// analytics.
class FirebaseManager {
public:
    static void init();
    static void setUserId(const std::string& id);
    // Sends the event with its parameters as a java.util.HashMap.
    static void logEvent(const std::string& name, const std::map<std::string, std::string>& params);
    static void logScreen(const std::string& screen);
    static void setUserProperty(const std::string& name, const std::string& value);
};
