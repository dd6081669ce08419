#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

namespace {

class Probe : public engine::Ref {
public:
    explicit Probe(bool* destroyed) : destroyed_(destroyed) {}
    ~Probe() override { *destroyed_ = true; }

private:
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
        EXPECT_EQ(probe->getReferenceCount(), 2u);
    }
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_FALSE(destroyed);
    engine::RefPtr<Probe> copy = handle;
    handle.reset();
    EXPECT_FALSE(destroyed);
    copy = nullptr;
    EXPECT_TRUE(destroyed);
}

}  // namespace
