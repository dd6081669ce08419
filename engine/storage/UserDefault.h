#pragma once

#include <map>
#include <mutex>
#include <string>

namespace engine {

// Typed stored settings, kept in "UserDefault.xml" in the writable folder.
// Every change rewrites the file with the safe write of FileUtils. Values
// are stored as text; a getter whose key is missing, or whose stored text
// does not read as its type, returns the default. Thread-safe.
class UserDefault {
public:
    static constexpr const char* kFileName = "UserDefault.xml";

    static UserDefault* getInstance();
    static void destroyInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = std::string());

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key);
    void deleteValueForKey(const std::string& key);

    // Everything is written at each change; kept for callers that flush.
    void flush();
    // Forgets what is held and reads the file again on next use (a restart
    // in tests, or after the writable folder changed).
    void reload();
    // Full path of the settings file in the current writable folder.
    std::string getFilePath();

private:
    UserDefault() = default;

    bool lookup(const std::string& key, std::string& value);
    void store(const std::string& key, const std::string& value);
    void ensureLoaded();
    void save();

    std::mutex mutex_;
    bool loaded_ = false;
    std::string path_;
    std::map<std::string, std::string> values_;
};

}  // namespace engine
