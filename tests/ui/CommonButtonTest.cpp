// The standard text button's caption on every device class: a caption of
// two lines keeps them about a font size apart, whatever the frame's height.
#include "ui/CommonButton.h"

#include "support/EngineFixture.h"

#include "core/config/Config.h"
#include "ui/LabelRichTTF.h"

#include "engine/storage/FileUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>

namespace {

struct Device {
    const char* name;
    const char* pictures;  // the device folder its pictures come from
    float width;
    float height;
};

std::ostream& operator<<(std::ostream& out, const Device& d) { return out << d.name; }

const Device kDevices[] = {
    {"iphone4s", "iphone4s", 640, 960},         {"iphone5", "iphone5", 640, 1136},
    {"iphone6", "iphone6", 750, 1334},          {"iphone6plus", "iphone6plus", 1080, 1920},
    {"narrow540", "iphone5", 540, 960},         {"adaptedTall", "iphone6plus", 1080, 2340},
};

class CommonButtonTest : public testing_support::EngineFixture, public testing::WithParamInterface<Device> {
protected:
    CommonButtonTest() : EngineFixture(engine::Size(GetParam().width, GetParam().height)) {
        const std::string d = std::string("res/") + GetParam().pictures;
        engine::FileUtils::getInstance()->setSearchPaths({d, "res", d + "/common-images"});
        // The button font is measured from this device's button picture.
        zv::Config::getInstance()->setDeviceType(GetParam().pictures);
    }
};

TEST_P(CommonButtonTest, ATwoLineCaptionKeepsItsLinesAboutAFontSizeApart) {
    zv::CommonButton* button = zv::CommonButton::create();
    ASSERT_NE(button, nullptr);
    button->setText("Category Preferences");
    const zv::LabelRichTTF* caption = button->getAnswerLabel();
    std::set<float> lines;
    for (const engine::Node* unit : caption->getChildren()) lines.insert(unit->getPositionY());
    ASSERT_EQ(lines.size(), 2u) << "the caption is meant to wrap";
    const float step = *lines.rbegin() - *lines.begin();
    const float font = static_cast<float>(zv::Config::getInstance()->fonts.buttonFont.fontSize);
    ASSERT_GT(font, 0);
    // A font's letters span about its size from descender to ascender: a
    // step below it lets the lines meet, one far above it pushes them
    // against the button's edges.
    EXPECT_GE(step, 1.05f * font) << "lines " << step << " apart, font " << font;
    EXPECT_LE(step, 1.2f * font) << "lines " << step << " apart, font " << font;
    // Centred on the caption's place either way.
    EXPECT_FLOAT_EQ(*lines.rbegin() + *lines.begin(), 0);
}

INSTANTIATE_TEST_SUITE_P(DeviceClasses, CommonButtonTest, testing::ValuesIn(kDevices),
                         [](const testing::TestParamInfo<Device>& info) { return std::string(info.param.name); });

}  // namespace
