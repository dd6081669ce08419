/*
 * Checks how posts travel through the NotificationCenter singleton: observers are registered under
 * a target address and a name, and a post calls those of its name synchronously, in order of
 * registration. The fixture's observers append labels to one shared list, which the tests compare
 * with the expected order. The last test changes the observers while a post is under way.
 */
#include "engine/base/NotificationCenter.h"
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::NotificationCenter;

class NotificationCenterTest : public ::testing::Test {
protected:
    // Observers made by observe() hold a pointer to this fixture, so the centre must not carry
    // them into the next test.
    ~NotificationCenterTest() override { NotificationCenter::destroyInstance(); }

    NotificationCenter* centre() { return NotificationCenter::getInstance(); }
    // An observer that notes "<label>" when called.
    void observe(const void* target, const std::string& name, const std::string& label,
                 std::function<void()> also = nullptr) {
        centre()->addObserver(target, name, [this, label, also](engine::Ref*) {
            calls.push_back(label);
            if (also) also();
        });
    }

    std::vector<std::string> calls;
    int a = 0, b = 0, c = 0;  // their addresses are the targets
};

TEST_F(NotificationCenterTest, PostsReachTheObserversOfTheNameInTheOrderTheyCame) {
    observe(&a, "loaded", "a");
    observe(&b, "other", "b other");
    observe(&b, "loaded", "b");
    observe(&a, "loaded", "a again");
    centre()->postNotification("loaded");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a again"}));

    calls.clear();
    centre()->postNotification("nobody");
    EXPECT_TRUE(calls.empty());
}

TEST_F(NotificationCenterTest, TheObjectIsPassedOnAndThePostRunsOnThePostingThread) {
    std::thread::id seen;
    engine::Ref* got = nullptr;
    centre()->addObserver(&a, "n", [&](engine::Ref* object) {
        got = object;
        seen = std::this_thread::get_id();
    });
    std::thread::id poster;
    std::thread([&] {
        poster = std::this_thread::get_id();
        // The address of an int stands in for an object. This works because the pointer is just
        // compared, never dereferenced, by the observer.
        centre()->postNotification("n", reinterpret_cast<engine::Ref*>(&b));
    }).join();
    EXPECT_EQ(seen, poster);
    EXPECT_EQ(got, reinterpret_cast<engine::Ref*>(&b));
}

TEST_F(NotificationCenterTest, RemovalByTargetAndNameOrAllOfATarget) {
    observe(&a, "x", "a x");
    observe(&a, "y", "a y");
    observe(&b, "x", "b x");
    centre()->removeObserver(&a, "x");
    centre()->postNotification("x");
    centre()->postNotification("y");
    EXPECT_EQ(calls, (std::vector<std::string>{"b x", "a y"}));
    // The result is the number of observers removed. "a x" went earlier, so only "a y" is left to
    // count, and a second call finds none.
    EXPECT_EQ(centre()->removeAllObservers(&a), 1);
    EXPECT_EQ(centre()->removeAllObservers(&a), 0);
    EXPECT_EQ(centre()->observerCount(), 1u);
}

// An observer removed before its turn is skipped in the running post, while one added during it
// waits for the next post. In "posts again" the outer post logs a, the nested one logs a, b, c,
// and the outer one then goes on with b, c.
TEST_F(NotificationCenterTest, ObserversChangedDuringAPost) {
    struct Case {
        const char* what;
        std::function<void()> byFirst;  // what the first observer does when called
        std::vector<std::string> firstPost;
        std::vector<std::string> secondPost;
    } cases[] = {
        {"removes a later one", [&] { centre()->removeObserver(&c, "n"); }, {"a", "b"}, {"a", "b"}},
        {"removes all of a later target", [&] { centre()->removeAllObservers(&b); }, {"a", "c"}, {"a", "c"}},
        {"removes itself", [&] { centre()->removeObserver(&a, "n"); }, {"a", "b", "c"}, {"b", "c"}},
        {"adds one", [&] { observe(&c, "n", "added"); }, {"a", "b", "c"}, {"a", "b", "c", "added"}},
        {"posts again", [&] { centre()->postNotification("n"); }, {"a", "a", "b", "c", "b", "c"}, {"a", "b", "c"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case starts from a new centre, since the case before may have removed or added
        // observers.
        NotificationCenter::destroyInstance();
        bool once = true;
        observe(&a, "n", "a", [&] {
            // The guard must be cleared before byFirst runs. Otherwise "posts again" would call
            // this observer again from within itself without end.
            if (once) {
                once = false;
                k.byFirst();
            }
        });
        observe(&b, "n", "b");
        observe(&c, "n", "c");
        calls.clear();
        centre()->postNotification("n");
        EXPECT_EQ(calls, k.firstPost);
        calls.clear();
        once = false;
        centre()->postNotification("n");
        EXPECT_EQ(calls, k.secondPost);
    }
}

}  // namespace
