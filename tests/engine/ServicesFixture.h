#pragma once

#include "engine/app/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/storage/FileUtils.h"
#include "engine/text/FontCache.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"
#include "engine/storage/UserDefault.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

// Fresh engine services for each test: a temporary writable folder that is
// also the resource root, empty caches and a captured log.
class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetServices();
        files()->setWritablePath(dir.path());
        files()->setResourceRootPath(dir.path());
    }

    void TearDown() override {
        engine::AutoreleasePool::getInstance().clear();
        resetServices();
    }

    static void resetServices() {
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::FontCache::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::AudioEngine::destroyInstance();
        engine::FileUtils::destroyInstance();
    }

    static engine::FileUtils* files() { return engine::FileUtils::getInstance(); }

    // Writes a file below the temporary folder and returns its full path.
    std::string put(const std::string& name, const std::string& contents) {
        const std::string path = dir.file(name);
        const size_t slash = path.rfind('/');
        files()->createDirectory(path.substr(0, slash));
        EXPECT_TRUE(files()->writeStringToFile(contents, path));
        return path;
    }

    testing_support::TempDir dir;
    testing_support::LogCapture log;
};
