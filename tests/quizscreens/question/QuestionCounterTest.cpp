/*
 * Checks the row of ten question markers, each of which turns a state number into a picture, an
 * offset and a z-order. States 1 to 4 stand for inactive, right, wrong and current.
 * setQuestionState switches the picture at once, while showQuestionState and showQuestionActive
 * cross-fade it in about half a second. The state and the z-order do not wait for that fade, so
 * the tests read them right after the call and advance the clock only before looking at pictures.
 */
#include "quizscreens/question/QuestionCounter.h"

#include "QuizScreensFixture.h"

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "quizscreens/question/QuestionCounterItem.h"
#include "ui/FadableImage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Vec2;
using zv::QuestionCounter;
using zv::QuestionCounterItem;

class QuestionCounterTest : public quizscreens_test::QuizScreensFixture {
protected:
    QuestionCounterTest() {
        counter = QuestionCounter::create();
        if (counter) scene()->addChild(counter);
    }
    // A fatal assertion cannot be used in a constructor; failing here keeps the test body from
    // using a null counter.
    void SetUp() override { ASSERT_NE(counter, nullptr); }

    static bool shows(const QuestionCounterItem* item, const std::string& name) {
        // Full opacity is part of the condition, so a picture that is still fading does not count
        // as shown.
        const engine::Sprite* sprite = item->getImage()->getImage();
        return sprite->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) &&
               sprite->getOpacity() == 255;
    }

    QuestionCounter* counter = nullptr;
};

TEST_F(QuestionCounterTest, TenInactiveMarkersAlongTheTopOfTheBackground) {
    const engine::Size marker = counter->getItem(0)->getContentSize();
    ASSERT_GT(marker.width, 0);
    EXPECT_EQ(counter->getAnchorPoint(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(counter->getContentSize().width, 10 * marker.width);
    const float height = counter->getContentSize().height;
    for (int i = 0; i < QuestionCounter::kQuestions; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(counter->getQuestionState(i), 1);
        EXPECT_TRUE(shows(counter->getItem(i), "top-q-inactive.png"));
        // The markers stand side by side from the left, flush with the top: marker 9 begins at 9
        // widths and ends at the full width of 10.
        EXPECT_EQ(counter->getItem(i)->getPosition(), Vec2(i * marker.width, height - marker.height));
    }
}

TEST_F(QuestionCounterTest, EachStateHasItsPictureOffsetAndLayer) {
    struct Case {
        int state;
        const char* picture;
        Vec2 offset;  // of 1080 x 1920
        int zOrder;
    };
    // Offsets are shares of the design size, for example -0.006 * 1080 = -6.48 across and -0.004 *
    // 1920 = -7.68 up. The 7 is an unknown state: it gets the inactive picture without an offset,
    // yet the item keeps the number.
    const Case cases[] = {
        {1, "top-q-inactive.png", Vec2(0, -0.002f * 1920), 0}, {2, "top-q-right.png", Vec2(-0.006f * 1080, -0.004f * 1920), 0},
        {3, "top-q-wrong.png", Vec2(-0.005f * 1080, -0.004f * 1920), 0},
        {4, "top-q-current.png", Vec2(-0.005f * 1080, -0.004f * 1920), 1}, {7, "top-q-inactive.png", Vec2(0, 0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        EXPECT_EQ(zv::getStateImageSpriteFrameName(c.state), c.picture);
        EXPECT_EQ(zv::getStateImagePosition(c.state), c.offset);
        // Marker 5 is not reset between cases, so going from 4 to 7 also proves that the z-order
        // drops back to 0.
        counter->setQuestionState(5, c.state);
        QuestionCounterItem* item = counter->getItem(5);
        EXPECT_EQ(item->getState(), c.state);
        EXPECT_TRUE(shows(item, c.picture));
        EXPECT_EQ(item->getImage()->getImage()->getPosition(), c.offset);
        EXPECT_EQ(item->getLocalZOrder(), c.zOrder);

        // Marker 6 takes the fading path and starts each case from the inactive picture; both
        // paths must end alike.
        counter->setQuestionState(6, 1);
        counter->showQuestionState(6, c.state);
        advance(0.6);
        EXPECT_TRUE(shows(counter->getItem(6), c.picture));
        EXPECT_EQ(counter->getItem(6)->getImage()->getImage()->getPosition(), c.offset);
        EXPECT_EQ(counter->getItem(6)->getLocalZOrder(), c.zOrder);
    }
}

TEST_F(QuestionCounterTest, TheCurrentMarkerLiesAboveItsNeighboursUntilItIsAnswered) {
    counter->showQuestionActive(3);
    EXPECT_EQ(counter->getItem(3)->getLocalZOrder(), 1);
    advance(0.25);
    // Cross-fading.
    EXPECT_GT(counter->getItem(3)->getImage()->getImage()->getOpacity(), 0);
    EXPECT_LT(counter->getItem(3)->getImage()->getImage()->getOpacity(), 255);
    advance(0.3);
    counter->showQuestionState(2, 2);
    counter->showQuestionState(1, 3);
    advance(0.6);
    EXPECT_FALSE(screenshot("question-counter").empty());
    counter->showQuestionState(3, 2);
    // Read before a single frame has passed: the marker sinks back when the fade starts, not when
    // it ends.
    EXPECT_EQ(counter->getItem(3)->getLocalZOrder(), 0);
}

TEST_F(QuestionCounterTest, ClearAndCopyShowFinalPicturesAtOnce) {
    QuestionCounter* other = QuestionCounter::create();
    scene()->addChild(other);
    counter->showQuestionState(0, 2);
    counter->showQuestionState(1, 3);
    counter->showQuestionActive(2);
    // The source's fades have not advanced yet, so the copy must be made from the states and not
    // from the pictures on screen.
    counter->copyTo(other);
    EXPECT_EQ(other->getQuestionState(0), 2);
    EXPECT_TRUE(shows(other->getItem(0), "top-q-right.png"));
    EXPECT_TRUE(shows(other->getItem(1), "top-q-wrong.png"));
    EXPECT_TRUE(shows(other->getItem(2), "top-q-current.png"));
    EXPECT_EQ(other->getItem(2)->getLocalZOrder(), 1);
    EXPECT_EQ(other->getQuestionState(3), 1);

    // The fades are now under way; clear() has to stop them, or they would bring the old pictures
    // back during the 0.6 s below.
    advance(0.1);
    counter->clear();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(counter->getQuestionState(i), 1);
        EXPECT_TRUE(shows(counter->getItem(i), "top-q-inactive.png")) << i;
    }
    advance(0.6);
    EXPECT_TRUE(shows(counter->getItem(0), "top-q-inactive.png"));
    EXPECT_EQ(counter->getItem(0)->getImage()->getNewImage()->getOpacity(), 0);
}

TEST_F(QuestionCounterTest, IndicesOutsideTheQuizAreLoggedAndIgnored) {
    // The valid indices are 0 to 9, so these are the nearest ones outside. State 0 and a null item
    // mark the failure, as neither occurs for a real question.
    for (int bad : {-1, 10}) {
        counter->setQuestionState(bad, 2);
        counter->showQuestionActive(bad);
        EXPECT_EQ(counter->getQuestionState(bad), 0);
        EXPECT_EQ(counter->getItem(bad), nullptr);
    }
    EXPECT_TRUE(log().contains("question counter: no question 10"));
    EXPECT_TRUE(log().contains("question counter: no question -1"));
}

}  // namespace
