#pragma once

#include "HttpTestBase.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"

#include <string>
#include <vector>

namespace testing_support {

// The HTTP fixture for picture downloads: what a test leaves in the engine's
// caches and autorelease pool is dropped before the leak check.
class PictureTestBase : public HttpTestBase {
protected:
    void TearDown() override {
        engine::AutoreleasePool::getInstance().clear();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        HttpTestBase::TearDown();
    }

    // Paths prefix0 ... prefix<count-1>, each answering 200 with a body that
    // names it; returns their URLs.
    std::vector<std::string> serve(int count, const std::string& prefix = "/p/") {
        std::vector<std::string> urls;
        for (int i = 0; i < count; ++i) {
            const std::string path = prefix + std::to_string(i);
            TestReply reply(200, "body of " + path);
            reply.contentType = "application/octet-stream";
            server.reply(path, reply);
            urls.push_back(server.url(path));
        }
        return urls;
    }

    // Every reply has been handed to the main thread and run.
    void settle() {
        ASSERT_TRUE(waitForQuiet());
        pump();
    }

    static TestReply picture(const std::vector<unsigned char>& bytes, const std::string& type = "image/jpeg") {
        TestReply reply(200, std::string(bytes.begin(), bytes.end()));
        reply.contentType = type;
        return reply;
    }
};

}  // namespace testing_support
