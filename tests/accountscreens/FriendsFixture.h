#pragma once

#include "account/friends/FriendModel.h"
#include "core/json/ApiObject.h"
#include "core/Lib.h"
#include "core/config/Config.h"
#include "support/EngineFixture.h"

#include "engine/app/Director.h"
#include "engine/app/GLView.h"
#include "engine/storage/FileUtils.h"

#include <string>

namespace friends_test {

// A friend record as "getFriendList" gives it; an empty field is left out.
inline zv::FriendModel record(const std::string& id, const std::string& userName, const std::string& status = "",
                              const std::string& text = "", const std::string& fbName = "",
                              const std::string& email = "") {
    zv::ApiObject data;
    data["id"] = id;
    data["userName"] = userName;
    if (status.empty()) (void)data["status"];  // null, as the server sends it
    else data["status"] = status;
    data["image"] = "";
    data["level"] = 4;
    data["text"] = text;
    if (!fbName.empty()) data["fb_name"] = fbName;
    if (!email.empty()) data["email"] = email;
    zv::FriendModel model;
    model.set(data);
    return model;
}

// The engine with the game's pictures and a view to clip with.
class FriendsEngineFixture : public testing_support::EngineFixture {
protected:
    FriendsEngineFixture() : EngineFixture(engine::Size(1080, 1920)) {
        const std::string d = "res/iphone6plus";
        engine::FileUtils::getInstance()->setSearchPaths(
            {d, "res", "res/audio", d + "/common-images", d + "/question-screen", d + "/matching-screen"});
        zv::Config::getInstance()->setDeviceType("iphone6plus");
        zv::Lib::seed(7);
        director().setOpenGLView(engine::GLView::createWithRect("friends", engine::Rect(0, 0, 1080, 1920)));
    }
};

}  // namespace friends_test
