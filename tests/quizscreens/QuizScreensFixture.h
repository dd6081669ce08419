#pragma once

#include "support/EngineFixture.h"
#include "support/InstalledAppCtrl.h"

#include "core/config/Config.h"
#include "engine/storage/FileUtils.h"

#include <string>

namespace quizscreens_test {

// A fresh engine of the given visible size that finds the generated
// pictures of the largest device, with the app controller installed for
// the buttons' sounds.
class QuizScreensFixture : public testing_support::EngineFixture {
protected:
    explicit QuizScreensFixture(const engine::Size& visibleSize = engine::Size(1080, 1920))
        : testing_support::EngineFixture(visibleSize) {
        const std::string d = "res/iphone6plus";
        engine::FileUtils::getInstance()->setSearchPaths({d, "res", "res/audio", d + "/common-images",
                                                          d + "/question-screen", d + "/powerups"});
        zv::Config::getInstance()->setDeviceType("iphone6plus");
    }

    testing_support::InstalledAppCtrl appCtrl;
};

}  // namespace quizscreens_test
