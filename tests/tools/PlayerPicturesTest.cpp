// Players' pictures as the fake game server hands them out, shown in the
// avatar borders the screens use: each fills the border's see-through
// window and nothing of it stands out of the border. Question pictures keep
// their own shape.
#include "ServerFetch.h"
#include "support/EngineFixture.h"
#include "support/FakeGameServer.h"

#include "ui/AvatarFrame.h"

#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/textures/Image.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The body of a GET, or of a POST when `postBody` is given; empty on failure.
std::string fetch(const std::string& url, const std::string& caFile, const std::string* postBody = nullptr,
                  const std::vector<std::string>& headerLines = {}) {
    const tools_test::Reply reply = tools_test::fetch(url, caFile, postBody, headerLines);
    return reply.performed && reply.status >= 200 && reply.status < 300 ? reply.body : std::string();
}

struct Box {
    float left, bottom, right, top;
};

class PlayerPicturesTest : public testing_support::EngineFixture {
protected:
    PlayerPicturesTest() {
        const std::string d = "res/iphone6plus";
        engine::FileUtils::getInstance()->setSearchPaths({d, "res", d + "/common-images"});
    }
    void SetUp() override { ASSERT_TRUE(server.isRunning()) << server.startError(); }

    rapidjson::Document call(const std::string& service, const std::string& description, const std::string& method,
                             const std::string& argsJson) {
        rapidjson::Document document;
        document.Parse(fetch(server.url(description), server.caFile()).c_str());
        if (document.HasParseError() || !document.IsObject() || !document.HasMember("url")) return document;
        const std::string url = document["url"].GetString();
        const std::string body = R"({"type":"jsonwsp/request","version":"1.0","servicename":")" + service +
                                 R"(","methodname":")" + method + R"(","args":)" + argsJson + R"(,"mirror":0})";
        document.Parse(fetch(url, server.caFile(), &body, {"Ladon-Proxy-Path: " + url}).c_str());
        return document;
    }

    // The picture's addresses a new session meets: its own, the default
    // avatars, its friends' and the matching candidates'.
    std::vector<std::string> playersPictures() {
        const char* auth = "/spec/v.3/api-auth-jsonwsp.json";
        rapidjson::Document session = call("Auth", auth, "createSession", R"({"deviceType":"phone"})");
        if (!session.IsObject() || !session.HasMember("result") || !session["result"].IsString()) return {};
        const std::string withSid = std::string(R"({"sid":")") + session["result"].GetString() + R"("})";
        std::vector<std::string> urls;
        rapidjson::Document profile = call("Auth", auth, "getMyProfile", withSid);
        urls.push_back(profile["result"]["image"].GetString());
        rapidjson::Document avatars = call("Auth", auth, "getDefaultAvatars", withSid);
        for (const auto& url : avatars["result"].GetArray()) urls.push_back(url.GetString());
        rapidjson::Document friends = call("Friends", "/spec/v.3/api-friends-jsonwsp.json", "getFriendList", withSid);
        for (const auto& record : friends["result"].GetArray()) urls.push_back(record["image"].GetString());
        rapidjson::Document matches = call("Game", "/spec/v.3/api-game-jsonwsp.json", "getMatchedOpponents", withSid);
        for (const auto& group : matches["result"]["possibleMatches"].GetArray())
            for (const auto& candidate : group.GetArray()) urls.push_back(candidate["image"].GetString());
        return urls;
    }

    // The picture at that address, saved into the writable folder as the
    // downloads are; its file name, or empty.
    std::string download(const std::string& url, int number) {
        const std::string data = fetch(url, server.caFile());
        if (data.empty()) return {};
        const std::string extension = url.substr(url.rfind('.'));
        const std::string name = "player-" + std::to_string(number) + extension;
        if (!engine::FileUtils::getInstance()->writeStringToFile(data, writablePath() + "/" + name)) return {};
        return name;
    }

    // The see-through window of a border picture, in the frame's space.
    static Box windowOf(const std::string& borderFile, float scale) {
        auto release = [](engine::Image* i) { i->release(); };
        std::unique_ptr<engine::Image, decltype(release)> image(new engine::Image(), release);
        const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(borderFile);
        if (!image->initWithImageFile(path) || image->getBitPerPixel() != 32) return Box{0, 0, 0, 0};
        const int w = image->getWidth(), h = image->getHeight();
        int left = w, right = -1, top = h, bottom = -1;
        // The window is the clear run through the middle row and column.
        for (int x = 0; x < w; ++x)
            if (image->getData()[(static_cast<size_t>(h / 2) * w + x) * 4 + 3] == 0) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        for (int y = 0; y < h; ++y)
            if (image->getData()[(static_cast<size_t>(y) * w + w / 2) * 4 + 3] == 0) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        return Box{(left - 0.5f * w) * scale, (0.5f * h - bottom - 1) * scale, (right + 1 - 0.5f * w) * scale,
                   (0.5f * h - top) * scale};
    }

    static Box boxOf(const engine::Sprite* sprite) {
        const engine::Size size = sprite->getContentSize();
        const float w = size.width * sprite->getScaleX(), h = size.height * sprite->getScaleY();
        const engine::Vec2 at = sprite->getPosition();
        return Box{at.x - w / 2, at.y - h / 2, at.x + w / 2, at.y + h / 2};
    }

    testing_support::FakeGameServer server;
};

TEST_F(PlayerPicturesTest, PlayersPicturesFillTheWindowOfEveryBorderAndStayInside) {
    const std::vector<std::string> urls = playersPictures();
    ASSERT_GE(urls.size(), 10u);
    const char* borders[] = {"user-border.png", "user-border-leather.png", "user-border-wood.png",
                             "user-border-without-level-panel.png", "user-border-without-title.png"};
    for (size_t i = 0; i < urls.size(); ++i) {
        SCOPED_TRACE(urls[i]);
        const std::string name = download(urls[i], static_cast<int>(i));
        ASSERT_FALSE(name.empty());
        for (const char* borderFile : borders) {
            SCOPED_TRACE(borderFile);
            zv::AvatarFrame* frame = zv::AvatarFrame::create(borderFile);
            ASSERT_NE(frame, nullptr);
            frame->setAvatar(name);
            ASSERT_EQ(frame->getAvatar(), name);
            const float scale = frame->getAvatarBorder()->getScale();
            const Box window = windowOf(borderFile, scale);
            ASSERT_LT(window.left, window.right);
            const Box picture = boxOf(frame->getPicture());
            const Box border = boxOf(frame->getAvatarBorder());
            // Nothing of the frame's background shows through the window ...
            EXPECT_LE(picture.left, window.left + 0.5f);
            EXPECT_GE(picture.right, window.right - 0.5f);
            EXPECT_LE(picture.bottom, window.bottom + 0.5f);
            EXPECT_GE(picture.top, window.top - 0.5f);
            // ... and nothing of the picture lies beside or above the border.
            EXPECT_GE(picture.left, border.left);
            EXPECT_LE(picture.right, border.right);
            EXPECT_LE(picture.top, border.top);
        }
    }
}

// The rule that makes players' pictures square leaves the question
// pictures, and the sizes asked for by name, as they were.
TEST_F(PlayerPicturesTest, QuestionPicturesKeepTheirShape) {
    const struct {
        const char* path;
        int width, height;
    } cases[] = {{"/pictures/iphone5/q1.jpg", 360, 240},
                 {"/pictures/iphone6/capital-7.png", 600, 400},
                 {"/pictures/iphone5/avatar-1_90x60.png", 90, 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string data = fetch(server.url(c.path), server.caFile());
        ASSERT_FALSE(data.empty());
        auto release = [](engine::Image* i) { i->release(); };
        std::unique_ptr<engine::Image, decltype(release)> image(new engine::Image(), release);
        ASSERT_TRUE(image->initWithImageData(reinterpret_cast<const unsigned char*>(data.data()),
                                             static_cast<ssize_t>(data.size())));
        EXPECT_EQ(image->getWidth(), c.width);
        EXPECT_EQ(image->getHeight(), c.height);
    }
}

}  // namespace
