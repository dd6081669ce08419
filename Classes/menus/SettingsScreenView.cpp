/*
 * Builds the settings panel on a fixed 640 by 891 canvas and then scales the whole of it to the
 * device. Rows are stacked from the bottom up, each y computed from the measured height of the row
 * below, so a widget must have its text and scale before the next one is placed. The finished
 * nodes go into the content node, which goes into the scroll view. The controller reaches the
 * widgets through the public fields, which are null until initWidgets() has run.
 */
#include "menus/SettingsScreenView.h"

#include "core/config/Config.h"
#include "ui/UIHelper.h"
#include "ui/AvatarFrame.h"
#include "ui/CommonButton.h"
#include "ui/buttons/ToggleButton.h"
#include "ui/buttons/TripleToggleButton.h"
#include "ui/scroll/ScrollView.h"
#include "ui/text/Link.h"

#include "engine/scene/Node.h"
#include "engine/text/Label.h"

#include <algorithm>

namespace zv {

namespace {

constexpr const char* kSpeedNote =
    "Note: We will try to match you to players with the same speed setting. If a friend you are playing has a "
    "different setting than you do, then that quiz will be played at a normal rate.";

// Gives the scale that brings a measured size to the wanted one: 428.8 wanted over 214.4 actual is
// 2. A size of zero or less gives 1, avoiding the division.
float ratio(float wanted, float actual) { return actual > 0 ? wanted / actual : 1; }

engine::Label* makeLabel(const std::string& text) {
    engine::Label* label = engine::Label::create();
    if (!label) return nullptr;
    Config::getInstance()->fonts.largeTextFont.configureLabel(label);
    label->setString(text);
    return label;
}

// The content size leaves out the node's own scale, so both helpers multiply it in to get the size
// on the panel.
float scaledHeight(const engine::Node* node) { return node->getContentSize().height * node->getScaleY(); }
float scaledWidth(const engine::Node* node) { return node->getContentSize().width * node->getScaleX(); }

}  // namespace

std::string SettingsScreenView::getId() const { return "SettingsScreen"; }

void SettingsScreenView::initWidgets() {
    const float W = kWidth;
    content = engine::Node::create();
    content->setContentSize(engine::Size(kWidth, kHeight));
    content->setAnchorPoint(engine::Vec2(0, 0));

    feedbackButton = CommonButton::create();
    feedbackButton->setText("Submit Feedback");
    const float B = ratio(0.67f * W, feedbackButton->getContentSize().width);
    feedbackButton->setScale(B);
    // The button is placed by its left edge: 428.8 wide on a 640 panel gives 320 - 214.4 = 105.6.
    // The speed toggle reuses this x and the scale B.
    const float x1 = W / 2 - scaledWidth(feedbackButton) / 2;
    feedbackButton->setPosition(engine::Vec2(x1, 7));
    const float Bh = scaledHeight(feedbackButton);

    questionsLabel = makeLabel("Questions? Feedback?\nWe would love to know what you think!");
    questionsLabel->setAlignment(engine::TextHAlignment::CENTER);
    const float s1 = ratio(0.95f * W, questionsLabel->getContentSize().width);
    questionsLabel->setScale(s1);
    questionsLabel->setAnchorPoint(engine::Vec2(0.5f, 0));
    const float y2 = 7 + Bh + 7;
    questionsLabel->setPosition(engine::Vec2(W / 2, y2));

    const float s2 = 0.7f * s1;
    speedNoteLabel = makeLabel(kSpeedNote);
    // The wrapping width is in unscaled units, hence the division: at s2 = 0.5 the text wraps at
    // 1216 and appears 608 wide. It must be set before the height is read for y4, because wrapping
    // decides the number of lines.
    speedNoteLabel->setWidth(0.95f * W / s2);
    speedNoteLabel->setScale(s2);
    speedNoteLabel->setAnchorPoint(engine::Vec2(0.5f, 0));
    const float y3 = y2 + s1 * questionsLabel->getContentSize().height + 35;
    speedNoteLabel->setPosition(engine::Vec2(W / 2, y3));

    speedToggle = TripleToggleButton::create();
    speedToggle->setTexts("Faster", "Normal", "Slower");
    speedToggle->setScale(B);
    const float y4 = y3 + s2 * speedNoteLabel->getContentSize().height + 7;
    speedToggle->setPosition(engine::Vec2(x1, y4));

    speedLabel = makeLabel("Speed of Quizzes");
    speedLabel->setScale(s1);
    speedLabel->setAnchorPoint(engine::Vec2(0.5f, 0));
    // Bh was measured on the feedback button and serves here as the toggle's height, so changing
    // the shape of either widget changes the gap under this label.
    const float y5 = y4 + Bh + 7;
    speedLabel->setPosition(engine::Vec2(W / 2, y5));

    categoriesButton = CommonButton::create();
    categoriesButton->setText("Category Preferences");
    categoriesButton->setScale(ratio(0.67f * W, categoriesButton->getContentSize().width));
    // Anchored at its centre, unlike the feedback button, so y6 is the middle of the button and
    // half its height reaches down towards the speed label.
    categoriesButton->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const float y6 = y5 + 2.5f * s1 * speedLabel->getContentSize().height + 35;
    categoriesButton->setPosition(engine::Vec2(W / 2, y6));
    const float Ch = scaledHeight(categoriesButton);

    soundToggle = ToggleButton::create();
    soundToggle->addButton("sound-on.png");
    soundToggle->addButton("sound-off.png");
    soundToggle->setScale(ratio(0.32f * W, soundToggle->getContentSize().width));
    const float y7 = y6 + Ch + 35;
    soundToggle->setPosition(engine::Vec2(0.12f * W, y7));

    avatarFrame = AvatarFrame::create("user-border-leather.png");
    avatarFrame->setAvatar("empty.png");
    avatarFrame->setLevel(" ");
    avatarFrame->setScale(ratio(0.29f * W, avatarFrame->getContentSize().width));
    // Half the toggle's height above its lower edge, which lines the avatar up with the middle of
    // the sound toggle.
    const float y8 = y7 + scaledHeight(soundToggle) / 2;
    avatarFrame->setPosition(engine::Vec2(0.75f * W, y8));

    changePictureLink = Link::createWithTTF(Config::getInstance()->fonts.largeTextFont, "Change Picture");
    changePictureLink->setScale(s1);
    // Centred on the frame, the link would cover its top at 0.55 of the frame's height: it sits just above it.
    const float y9 = y8 + scaledHeight(avatarFrame) / 2 + 7 + scaledHeight(changePictureLink) / 2;
    // The upper limit keeps the link's top inside the panel: a link 40 high is centred no higher
    // than 891 - 20 = 871.
    changePictureLink->setPosition(engine::Vec2(0.75f * W, std::min(y9, kHeight - scaledHeight(changePictureLink) / 2)));

    for (engine::Node* node : std::initializer_list<engine::Node*>{
             feedbackButton, questionsLabel, speedNoteLabel, speedToggle, speedLabel, categoriesButton, soundToggle,
             avatarFrame, changePictureLink})
        content->addChild(node);

    scrollView = ScrollView::create(engine::Size(kWidth, kHeight), content);
    scrollView->setDirection(engine::ScrollView::Direction::VERTICAL);
    scrollView->setBounceable(false);
    scrollView->setAnchorPoint(engine::Vec2(0, 0));
    changePictureLink->setScrollView(scrollView);

    const UIHelper* metrics = UIHelper::getInstance();
    const float headerHeight = metrics->visibleSize.y - metrics->headerBottomY;
    const float room = metrics->visibleSize.y - 0.8742857f * headerHeight - metrics->bottomMenuHeight;
    // The smaller factor makes the panel fit both ways. With 640 by 1136 visible, headerBottomY
    // 1036 and a bottom menu of 100, room is 1136 - 87.4 - 100 = 948.6; the height would allow
    // 1.06, the width allows 1, so the scale is 1. The spare 57.6 is then split above and below
    // the panel.
    const float scale = std::min(room / kHeight, metrics->visibleSize.x / kWidth);
    scrollView->setScale(scale);
    scrollView->setPosition(engine::Vec2((metrics->visibleSize.x - kWidth * scale) / 2,
                                         (room - kHeight * scale) / 2 + metrics->bottomMenuHeight));
    addWidget(scrollView);
}

}  // namespace zv
