#pragma once

#include "account/activity/ActivityLogs.h"
#include "account/session/Session.h"
#include "api/Api.h"
#include "core/config/Config.h"
#include "core/config/DataStore.h"
#include "core/config/Files.h"
#include "core/log/CrashlyticsManager.h"
#include "game/cache/CachedQuizzesCtrl.h"
#include "support/FakeJava.h"
#include "support/ServerFixture.h"

#include "engine/storage/UserDefault.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <memory>
#include <string>
#include <vector>

namespace account_test {

// The fake game server, the game's API facade loaded from it, crash reports
// on, and the session's singletons read from this test's writable folder as
// a fresh process reads them.
class SessionFixture : public testing_support::ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        java.answerActivity();
        CrashlyticsManager::resetForTests();
        CrashlyticsManager::init();
        savedDeviceInfo_ = zv::Config::getInstance()->deviceInfo;
        zv::DeviceInfo info;
        for (const char* key : kDeviceInfoKeys) info.set(key, std::string("v-") + key);
        zv::Config::getInstance()->deviceInfo = info;
        client->failCallback = [this](int code) { reported.push_back(code); };
        api.setServerAddress(server.address());
        api.setFailListener([this](void*) { ++failures; });
        restart();
        bool loaded = false;
        api.init([&loaded](void*) { loaded = true; }, {});
        ASSERT_TRUE(waitFor([&] { return loaded; }, std::chrono::seconds(20)));
        ASSERT_TRUE(server.reset());
    }

    void TearDown() override {
        session.reset();
        zv::Session::resetForTests();
        zv::ActivityLogs::resetForTests();
        CrashlyticsManager::resetForTests();
        zv::Config::getInstance()->deviceInfo = savedDeviceInfo_;
        ServerFixture::TearDown();
    }

    // The process ends and a new one starts: everything held in memory is
    // read again from the writable folder.
    void restart() {
        session.reset();
        engine::UserDefault::getInstance()->reload();
        zv::DataStore::getInstance()->reload();
        zv::Config::getInstance()->reloadStoredSettings();
        zv::Session::resetForTests();
        zv::ActivityLogs::resetForTests();
        zv::CachedQuizzesCtrl::resetForTests();
        session = std::make_unique<zv::Session>(api);
    }

    // What the app shell does at launch and on each return to the
    // foreground, and on going to the background.
    void foreground() {
        zv::ActivityLogs::getInstance()->resetCurrentActivityLog();
        zv::ActivityLogs::getInstance()->getCurrentActivityLog()->logActivityBegin();
    }
    void background() { zv::ActivityLogs::getInstance()->getCurrentActivityLog()->logActivityEnd(); }

    // Starts Session::init; `done` counts its calls.
    void init() {
        session->init([this](void* argument) {
            EXPECT_EQ(argument, nullptr);
            ++done;
        });
    }

    std::string storedSid() { return engine::UserDefault::getInstance()->getStringForKey(zv::Session::kSessionKey); }
    bool hasStoredSid() { return engine::UserDefault::getInstance()->hasKey(zv::Session::kSessionKey); }
    // A session the server knows, made outside the game.
    std::string serverSession() {
        std::string sid;
        zv::ApiObject args;
        args["deviceType"] = "iphone5";
        api.call("Auth", "createSession", args, [&](const zv::ApiObject& result) { sid = result.getString(); }, {});
        waitFor([&] { return !sid.empty(); }, std::chrono::seconds(20));
        settle();
        server.reset();
        return sid;
    }

    // Writes an ended span with these times straight to disk, as an earlier
    // run left it.
    void storeSpan(int id, const std::string& begin, const std::string& end) {
        engine::ValueMap span{{"id", engine::Value(std::to_string(id))},
                              {"activityBeginTimestamp", engine::Value(begin)},
                              {"activityEndTimestamp", engine::Value(end)}};
        zv::Files::getInstance()->writeValueMapToFile(span, zv::ActivityLog::fileName(std::to_string(id)));
        zv::ActivityLogs::getInstance()->addStoredActivityLogId(id);
        zv::ActivityLogs::getInstance()->getNewId();
    }
    // The span ids the index lists.
    std::vector<std::string> listedSpans() {
        std::vector<std::string> keys;
        engine::ValueMap index = zv::ActivityLogs::getInstance()->readActivityLogsDataSafely();
        for (const auto& entry : index["logIds"].asValueMap()) keys.push_back(entry.first);
        return keys;
    }

    static std::vector<std::string> strings(const rapidjson::Value& array) {
        std::vector<std::string> out;
        if (!array.IsArray()) return out;
        for (const auto& item : array.GetArray()) out.push_back(item.IsString() ? item.GetString() : "<not text>");
        return out;
    }
    static std::vector<std::string> memberNames(const rapidjson::Value& object) {
        std::vector<std::string> out;
        if (!object.IsObject()) return out;
        for (const auto& member : object.GetObject()) out.emplace_back(member.name.GetString());
        return out;
    }

    // Every line written to the crash-report log.
    std::vector<std::string> crashLines() const {
        std::vector<std::string> lines;
        for (const auto& call : java.calls("crashlyticLog")) lines.push_back(call.args.at(0).asString());
        return lines;
    }
    // The text is in neither log.
    void expectNotLogged(const std::string& secret) {
        ASSERT_FALSE(secret.empty());
        for (const auto& line : log().lines()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
        for (const auto& line : crashLines()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }

    static constexpr const char* kDeviceInfoKeys[] = {"deviceType", "appVersion", "deviceId",
                                                      "deviceRealType", "OS", "OSVersion",
                                                      "screenResolution", "timeZone", "buildType"};

    testing_support::FakeJava java;
    zv::Api api;
    std::unique_ptr<zv::Session> session;
    int done = 0;
    int failures = 0;
    std::vector<int> reported;

private:
    zv::DeviceInfo savedDeviceInfo_;
};

}  // namespace account_test
