/*
 * Checks the reference counting of engine objects: when an object handed to the autorelease pool
 * dies, how RefPtr handles prolong its life, and how live objects are tracked for leak reports.
 * Probe reports its destruction through a flag, so the tests can see it without touching freed
 * memory.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class Probe : public engine::Ref {
public:
    explicit Probe(bool* destroyed) : destroyed_(destroyed) {}
    ~Probe() override { *destroyed_ = true; }

private:
    // Points to a flag owned by the test, which must outlive the object because the destructor
    // writes to it.
    bool* destroyed_;
};

TEST(RefTest, AutoreleasedObjectLivesUntilPoolDrains) {
    bool destroyed = false;
    auto* probe = new Probe(&destroyed);
    probe->autorelease();
    EXPECT_TRUE(engine::AutoreleasePool::getInstance().contains(probe));
    EXPECT_FALSE(destroyed);
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_TRUE(destroyed);
}

TEST(RefTest, RefPtrKeepsObjectPastDrainAndReleasesOnReset) {
    bool destroyed = false;
    engine::RefPtr<Probe> handle;
    {
        auto* probe = new Probe(&destroyed);
        probe->autorelease();
        handle = probe;
        // One reference is the one from creation, which the pool will drop when it drains. The
        // other belongs to handle.
        EXPECT_EQ(probe->getReferenceCount(), 2u);
    }
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_FALSE(destroyed);
    engine::RefPtr<Probe> copy = handle;
    handle.reset();
    // The copy holds a reference of its own, so resetting the first handle leaves the object with
    // one owner.
    EXPECT_FALSE(destroyed);
    copy = nullptr;
    EXPECT_TRUE(destroyed);
}

// Leak reports name what a test left: while tracking is on, each object is
// listed by its dynamic type in the order made, until it goes.
TEST(RefTest, TrackedObjectsAreNamedByTypeUntilTheyGo) {
    const auto tracked = [](const engine::Ref* object) {
        const std::vector<engine::Ref::LiveObject> live = engine::Ref::trackedObjects();
        // Compares addresses without following the pointer, so it may also be asked about an
        // object that is already destroyed.
        auto at = std::find_if(live.begin(), live.end(), [object](const auto& entry) { return entry.object == object; });
        return at == live.end() ? std::string() : at->type;
    };
    engine::Ref::trackLiveObjects(true);
    bool firstGone = false;
    bool secondGone = false;
    auto* first = new Probe(&firstGone);
    auto* second = new Probe(&secondGone);
    EXPECT_EQ(tracked(first), "(anonymous namespace)::Probe");
    const std::vector<engine::Ref::LiveObject> live = engine::Ref::trackedObjects();
    const auto numberOf = [&live](const engine::Ref* object) {
        // The search result is used without a check for the end, so this must be called just for
        // objects in the snapshot taken above, while both probes were alive.
        return std::find_if(live.begin(), live.end(), [object](const auto& e) { return e.object == object; })->number;
    };
    EXPECT_LT(numberOf(first), numberOf(second));
    first->release();
    EXPECT_TRUE(firstGone);
    EXPECT_EQ(tracked(first), "");
    EXPECT_EQ(tracked(second), "(anonymous namespace)::Probe");
    second->release();
    EXPECT_EQ(tracked(second), "");
}

}  // namespace
