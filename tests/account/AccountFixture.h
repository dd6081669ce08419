#pragma once

#include "SessionFixture.h"

#include "account/avatars/AvatarModel.h"
#include "account/facebook/Facebook.h"
#include "core/log/LogScrubber.h"
#include "support/FakeFacebook.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <string>
#include <vector>

namespace account_test {

// A session created on the fake game server, the Facebook plug-in's test
// fake, and the process-wide avatar and Facebook state as at launch, with
// the Facebook wrapper calling through this test's API facade.
class AccountFixture : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        zv::AvatarModel::resetForTests();
        zv::Facebook::resetForTests(&api);
        init();
        ASSERT_TRUE(answered("Auth.createSession", 1));
        ASSERT_EQ(done, 1);
        sid = zv::Session::getSid();
        ASSERT_FALSE(sid.empty());
        ASSERT_TRUE(server.reset());
    }

    void TearDown() override {
        settle();
        pump();
        zv::AvatarModel::resetForTests();
        zv::Facebook::resetForTests(nullptr);
        SessionFixture::TearDown();
    }

    // This session's state on the server, parsed.
    rapidjson::Document state() const {
        rapidjson::Document document;
        document.Parse(server.sessionState(sid).c_str());
        return document;
    }
    // The session as a player with an account (not a guest), with this
    // nickname and e-mail address.
    bool registered(const std::string& nickname = "Me", const std::string& email = "me@example.org") {
        return server.patchSession(sid, R"({"profile":{"authLevel":1,"nickname":")" + nickname + R"(","email":")" +
                                            email + R"("}})");
    }
    // The plug-in's log-in ends, a frame later.
    void pluginLogin(bool ok, const std::string& token, const std::string& message = "") {
        facebook.setLoggedIn(ok);
        facebook.setAccessToken(token);
        facebook.notify([ok, message](platform::FacebookObserver& observer) { observer.onLogin(ok, message); });
        pump();
    }

    // A picture of the server's players' folder.
    std::string picture(const std::string& name) const { return server.url("/pictures/iphone5/" + name); }
    static std::string picturePath(const std::string& name) { return "/pictures/iphone5/" + name; }
    // Paths of the picture requests the server received, in order.
    std::vector<std::string> pictureRequests() const {
        std::vector<std::string> paths;
        for (const auto& request : server.requests())
            if (request.path.rfind("/pictures/", 0) == 0) paths.push_back(request.path);
        return paths;
    }
    bool onDisk(const std::string& name) const { return std::filesystem::exists(writablePath() + "/" + name); }
    void writeFile(const std::string& name, const std::string& text) {
        ASSERT_TRUE(zv::Files::getInstance()->writeStringToFile(text, name));
    }

    testing_support::FakeFacebook facebook;
    std::string sid;
};

}  // namespace account_test
