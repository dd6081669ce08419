/*
 * Tests score cards that flip from character to character, first singly and then joined in a row
 * that shows a number. The fixture fixes the device type, the random seed and the sprite frames
 * before it builds cards. Time moves only when a test steps it, so flips and callbacks can be
 * compared with computed times to within a few milliseconds. A row passes its value to its cards
 * and reports once when they have all finished.
 */
#include "ui/score/FlipScore.h"

#include "../UiFixture.h"

#include "core/Lib.h"
#include "core/config/Config.h"
#include "ui/score/FlipScoreItem.h"
#include "ui/score/FlipScoreItemLabel.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using zv::FlipScore;
using zv::FlipScoreItem;

// One millisecond; the tolerances below are small multiples of it, as an event is noticed only at
// the end of the step it falls in.
constexpr double kTick = 0.001;

class FlipScoreTest : public ui_test::UiFixture {
protected:
    FlipScoreTest() {
        zv::Config::getInstance()->setDeviceType("iphone6plus");
        // Each card draws its own step duration, so a fixed seed makes the timings repeat from run
        // to run.
        zv::Lib::seed(20261227);
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("flipscore.plist", "flipscore.png");
    }

    // Gives null for a refused count and leaves the scene alone, so callers assert on the result
    // before using it.
    FlipScore* row(int count) {
        FlipScore* r = FlipScore::create(count);
        if (r) scene()->addChild(r);
        return r;
    }
    FlipScoreItem* card(const std::string& shown) {
        FlipScoreItem* c = FlipScoreItem::create(2);
        if (!c) return nullptr;
        scene()->addChild(c);
        c->setValue(shown);
        return c;
    }
    // Reads the upper halves from left to right with blanks kept as spaces: 57 on four cards reads
    // "  57".
    static std::string shown(const FlipScore* r) {
        std::string text;
        for (const FlipScoreItem* c : r->getCards()) text += c->getUpperHalf()->getText();
        return text;
    }
    // Runs in 1 ms steps for `seconds`, noting the time of every change of
    // the card's upper half (each flip starts with one).
    struct Flip {
        double at;
        std::string character;
    };
    // Samples once per step, so a noted time can be up to one step late. It compares neighbouring
    // samples only, which is enough because flips lie far more than 1 ms apart.
    std::vector<Flip> watch(FlipScoreItem* c, double seconds) {
        std::vector<Flip> flips;
        std::string last = c->getUpperHalf()->getText();
        const double start = elapsed();
        while (elapsed() - start < seconds) {
            step(kTick);
            const std::string now = c->getUpperHalf()->getText();
            if (now != last) flips.push_back(Flip{elapsed() - start, now});
            last = now;
        }
        return flips;
    }
};

TEST_F(FlipScoreTest, CardsStepThroughTheDigitsAtTheirOwnRate) {
    struct Case {
        std::string from;
        std::string to;
        std::string passes;
    };
    // Cards only count upwards and wrap after 9: 7 to 3 passes 8, 9, 0, 1, 2, 3. A blank goes to 0
    // first, so reaching 5 takes six steps, and 3 to 3 takes none.
    const Case cases[] = {{" ", "5", "012345"}, {"7", "3", "890123"}, {"3", "3", ""}};
    for (const Case& k : cases) {
        FlipScoreItem* c = card(k.from);
        ASSERT_NE(c, nullptr);
        int calls = 0;
        double calledAt = -1;
        const double start = elapsed();
        c->setFlipValueCallback([&](void*) {
            ++calls;
            calledAt = elapsed() - start;
        });
        c->flipValue(k.to);
        EXPECT_EQ(k.to, c->getValue()) << "the value changes at the call";
        if (k.passes.empty()) {
            EXPECT_EQ(1, calls) << "an unchanged card reports at once";
            EXPECT_FALSE(c->isStepping());
            EXPECT_TRUE(watch(c, 0.5).empty());
            continue;
        }
        const double d = c->getStepDuration();
        // The duration lies within about 0.053 s of 0.16 s, so between roughly 0.107 and 0.213 s;
        // the last term allows for rounding.
        EXPECT_GE(d, 0.16 - 0.08 / 1.5 - 1e-6);
        EXPECT_LE(d, 0.16 + 0.08 / 1.5 + 1e-6);
        // The longest run here has six steps; a seventh and half a second more leave room for the
        // last flip and would reveal a step too many.
        const std::vector<Flip> flips = watch(c, d * 7 + 0.5);
        std::string passed;
        for (size_t i = 0; i < flips.size(); ++i) {
            passed += flips[i].character;
            // The first step one D after the call, then every D.
            EXPECT_NEAR(d * static_cast<double>(i + 1), flips[i].at, 2 * kTick) << k.from << k.to << i;
        }
        EXPECT_EQ(k.passes, passed);
        EXPECT_EQ(1, calls);
        // The callback waits for the last flip to land, not just for the last digit to appear:
        // with d at 0.16 and six steps that is 0.96 s plus one flip duration.
        EXPECT_NEAR(d * static_cast<double>(k.passes.size()) + FlipScoreItem::kFlipDuration, calledAt, 2 * kTick);
        EXPECT_FALSE(c->getUpperFlap()->isVisible());
        EXPECT_EQ(k.to, c->getLowerHalf()->getText());
    }
}

TEST_F(FlipScoreTest, UpperFlapFallsInHalfAStepThenTheLowerOneComesDown) {
    FlipScoreItem* c = card("4");
    ASSERT_NE(c, nullptr);
    c->flipValue("5");
    const double d = c->getStepDuration();
    // Half a tick beyond the first step, so that rounding cannot leave the clock just short of it.
    step(d + kTick / 2);
    EXPECT_TRUE(c->getUpperFlap()->isVisible());
    // As a flip starts, the upper flap still carries the old character and hides the new one
    // behind it, the lower flap carries the new one, and the lower half stays old until that flap
    // lands on it.
    EXPECT_EQ("4", c->getUpperFlap()->getText());
    EXPECT_EQ("5", c->getLowerFlap()->getText());
    EXPECT_EQ("4", c->getLowerHalf()->getText());
    double upperDown = -1;
    double done = -1;
    for (double t = 0; t < 0.3; t += kTick) {
        step(kTick);
        // At 90 degrees the flap is edge-on. Both times start at -1 and are set once, so each
        // keeps the first moment its condition held.
        if (upperDown < 0 && c->getUpperFlap()->getRotation3D().x >= 90 - 1e-3) upperDown = t + kTick;
        if (done < 0 && !c->getUpperFlap()->isVisible()) done = t + kTick;
    }
    // The fall depends on the card's own step duration, 0.08 s when that is 0.16, whereas the
    // whole flip takes a fixed time.
    EXPECT_NEAR(d / 2, upperDown, 3 * kTick);
    EXPECT_NEAR(FlipScoreItem::kFlipDuration, done, 3 * kTick);
    EXPECT_EQ("5", c->getLowerHalf()->getText());
}

TEST_F(FlipScoreTest, ARowCallsBackOnceWhenItsLastCardIsThere) {
    FlipScore* r = row(4);
    ASSERT_NE(r, nullptr);
    int calls = 0;
    r->flipValue(57, [&](void*) { ++calls; });
    EXPECT_EQ("57", r->getValueStr());
    // The number is right-aligned, so the two leading cards stay blank and never start stepping.
    EXPECT_EQ(" ", r->getCards()[0]->getValue());
    EXPECT_EQ(" ", r->getCards()[1]->getValue());
    EXPECT_FALSE(r->getCards()[0]->isStepping());
    EXPECT_TRUE(r->getCards()[2]->isStepping());
    EXPECT_TRUE(r->getCards()[3]->isStepping());
    // From blank, 5 is six steps away and 7 is eight. As the durations differ, either card may be
    // the last, and the row waits for the later one.
    const double last = std::max(r->getCards()[2]->getStepDuration() * 6, r->getCards()[3]->getStepDuration() * 8) +
                        FlipScoreItem::kFlipDuration;
    // Stops 20 ms before the expected end; the next advance goes 30 ms beyond it, so the callback
    // is pinned to that window.
    advance(last - 0.02);
    EXPECT_EQ(0, calls);
    advance(0.05);
    EXPECT_EQ(1, calls);
    EXPECT_EQ("  57", shown(r));
    advance(2);
    EXPECT_EQ(1, calls);
    // Two cards asked for digits at once each drew a time of their own.
    EXPECT_NE(r->getCards()[2]->getStepDuration(), r->getCards()[3]->getStepDuration());

    // The value shown already: at once, both ways.
    r->flipValue("57", [&](void*) { ++calls; });
    r->singleFlipValue("57", [&](void*) { ++calls; });
    // Both calls reported without time passing, taking the count from 1 to 3.
    EXPECT_EQ(3, calls);
}

TEST_F(FlipScoreTest, SetValueShowsTheRightmostCharacters) {
    FlipScore* r = row(4);
    ASSERT_NE(r, nullptr);
    // Five characters on four cards: the first one is not shown, but the string and the integer
    // keep the whole value.
    r->setValue("12345");
    EXPECT_EQ("2345", shown(r));
    EXPECT_EQ("12345", r->getValueStr());
    EXPECT_EQ(12345, r->getValueInt());
    r->setValue("7");
    EXPECT_EQ("   7", shown(r));
    // Text that is no number reads as 0.
    r->setValue("abc");
    EXPECT_EQ(0, r->getValueInt());
    r->clear();
    EXPECT_EQ("    ", shown(r));
    // Clearing a row that is blank already changes nothing.
    r->clear();
    EXPECT_EQ("    ", shown(r));
}

TEST_F(FlipScoreTest, SingleFlipTurnsOnlyTheChangedCards) {
    FlipScore* r = row(3);
    ASSERT_NE(r, nullptr);
    r->setValue("100");
    int calls = 0;
    // Only the middle card differs. It turns straight from 0 to 2 in one flip, without passing 1,
    // and starts within the call, so its flap is visible before any frame has run.
    r->singleFlipValue("120", [&](void*) { ++calls; });
    EXPECT_FALSE(r->getCards()[0]->getUpperFlap()->isVisible());
    EXPECT_TRUE(r->getCards()[1]->getUpperFlap()->isVisible());
    EXPECT_FALSE(r->getCards()[2]->getUpperFlap()->isVisible());
    EXPECT_EQ(0, calls);
    advance(FlipScoreItem::kFlipDuration + 0.02);
    EXPECT_EQ(1, calls);
    EXPECT_EQ("120", shown(r));
    advance(1);
    EXPECT_EQ(1, calls);
}

TEST_F(FlipScoreTest, RowsLayTheirCardsOutAroundTheOrigin) {
    FlipScore* two = row(2);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(engine::Size(), two->getContentSize());
    // With no card between the two ends, both sit at the origin and the row has no size.
    EXPECT_EQ(0, two->getCards()[0]->getPositionX());
    EXPECT_EQ(0, two->getCards()[1]->getPositionX());
    EXPECT_EQ(nullptr, FlipScore::create(1));
    EXPECT_EQ(nullptr, FlipScoreItem::create(4));

    for (int n : {3, 5}) {
        FlipScore* r = row(n);
        ASSERT_NE(r, nullptr);
        const std::vector<FlipScoreItem*>& cards = r->getCards();
        ASSERT_EQ(static_cast<size_t>(n), cards.size());
        EXPECT_EQ(1, cards.front()->getType());
        EXPECT_EQ(3, cards.back()->getType());
        // With five cards and a width b of 100, the three middle ones span c = 300 and d is 150.
        // They stand at -150, -50 and 50, and the end cards at -149 and 149, one unit inside the
        // span.
        const float b = cards[1]->getWidgetWidth();
        const float c = b * static_cast<float>(n - 2);
        const float d = std::floor(c / 2);
        for (int i = 1; i < n - 1; ++i) EXPECT_FLOAT_EQ(b * static_cast<float>(i - 1) - d, cards[i]->getPositionX());
        EXPECT_FLOAT_EQ(1 - d, cards.front()->getPositionX());
        EXPECT_FLOAT_EQ(d - 1, cards.back()->getPositionX());
        EXPECT_FLOAT_EQ(c + cards.front()->getContentSize().width + cards.back()->getContentSize().width,
                        r->getContentSize().width);
        EXPECT_NE(nullptr, cards.front()->getPin());
        EXPECT_EQ(nullptr, cards[1]->getPin());
    }
}

TEST_F(FlipScoreTest, ACutShortRunEndsOnTheNewCharacter) {
    struct Case {
        const char* name;
        std::function<void(FlipScoreItem*)> cut;
        std::string ends;
    };
    // Three ways to interrupt a run; a character that is no digit has no place in the counting
    // order and is taken at once.
    const Case cases[] = {
        {"setValue", [](FlipScoreItem* c) { c->setValue("2"); }, "2"},
        {"singleFlipValue", [](FlipScoreItem* c) { c->singleFlipValue("8", nullptr); }, "8"},
        {"non-digit", [](FlipScoreItem* c) { c->flipValue("-"); }, "-"},
    };
    for (const Case& k : cases) {
        FlipScoreItem* c = card("0");
        ASSERT_NE(c, nullptr);
        c->flipValue("9");
        // Two steps and 10 ms in, the card is in the middle of its second flip, so both the
        // stepping and a moving flap have to be cut.
        advance(c->getStepDuration() * 2 + 0.01);
        k.cut(c);
        EXPECT_FALSE(c->isStepping()) << k.name;
        // Longer than the rest of the run to 9 could take, so a leftover step would show up as a
        // wrong character.
        advance(3);
        EXPECT_EQ(k.ends, c->getUpperHalf()->getText()) << k.name;
        EXPECT_EQ(k.ends, c->getLowerHalf()->getText()) << k.name;
        EXPECT_EQ(k.ends, c->getValue()) << k.name;
    }
}

TEST_F(FlipScoreTest, AFlipCutShortStillCallsItsCallbackOnce) {
    FlipScoreItem* c = card("1");
    ASSERT_NE(c, nullptr);
    int first = 0;
    int second = 0;
    c->flipTo("2", [&](void*) { ++first; });
    step(0.05);
    // Cutting in finishes the first flip's callback within this call, before the new flip has got
    // anywhere.
    c->flipTo("3", [&](void*) { ++second; });
    EXPECT_EQ(1, first);
    EXPECT_EQ(0, second);
    advance(1);
    EXPECT_EQ(1, first);
    EXPECT_EQ(1, second);
    EXPECT_EQ("3", c->getLowerHalf()->getText());

    // A row's join counts each card once when a newer single flip cuts in.
    FlipScore* r = row(3);
    ASSERT_NE(r, nullptr);
    int rows = 0;
    r->singleFlipValue("123", [&](void*) { ++rows; });
    step(0.05);
    r->singleFlipValue("456", [&](void*) { ++rows; });
    // The second call cuts three running flips, whose callbacks complete the first row call at
    // once; a card counted twice or not at all would upset this number.
    EXPECT_EQ(1, rows);
    advance(1);
    EXPECT_EQ(2, rows);
    EXPECT_EQ("456", shown(r));
}

}  // namespace
