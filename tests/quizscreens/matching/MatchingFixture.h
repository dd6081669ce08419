/*
 * Adds the matching screen's picture folder to the engine's search paths when the fixture is
 * built, so derived tests can load those images by bare file name.
 */
#pragma once

#include "QuizScreensFixture.h"

#include "engine/storage/FileUtils.h"

#include <string>
#include <vector>

namespace quizscreens_test {

// The quiz screens' pictures and the matching screen's own.
class MatchingFixture : public QuizScreensFixture {
protected:
    explicit MatchingFixture(const engine::Size& visibleSize = engine::Size(1080, 1920))
        : QuizScreensFixture(visibleSize) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        // The list is read back and extended, which keeps the folders set up earlier ahead in the
        // search order.
        std::vector<std::string> paths = files->getSearchPaths();
        paths.push_back("res/iphone6plus/matching-screen");
        files->setSearchPaths(paths);
    }
};

}  // namespace quizscreens_test
