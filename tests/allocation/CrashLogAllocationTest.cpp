// Its own test program: it replaces the global allocator, which must not
// affect the other suites.
// Counts heap allocations on the calling thread to hold the logging path to
// one allocation per formatted line.
#include "core/log/CrashlyticsManager.h"
#include "core/log/ZVLog.h"
#include "engine/base/Log.h"
#include "platform/JavaClasses.h"
#include "platform/JavaRegistry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {
// Both are per thread, so allocations on other threads do not disturb a count. The flag is up just
// around the measured call, which keeps setup and gtest's own allocations out.
thread_local bool counting = false;
thread_local size_t allocations = 0;
}  // namespace

// malloc(0) may return null, so a size of zero asks for one byte; null then means real failure and
// becomes bad_alloc.
void* operator new(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Memory comes from malloc above, so both forms of delete must hand it to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

class CrashLogAllocationTest : public ::testing::Test {
protected:
    void SetUp() override {
        CrashlyticsManager::resetForTests();
        const std::string activity = platform::java::kActivityClass;
        platform::JavaRegistry::registerMethod(activity, "intiCrashlytic", "()V",
                                               [](const platform::JavaArgs&) { return platform::JavaValue(); });
        // Adds up lengths and stores no text, as a stored copy would itself add to the counted
        // allocations.
        platform::JavaRegistry::registerMethod(activity, "crashlyticLog", "(Ljava/lang/String;)V",
                                               [this](const platform::JavaArgs& args) {
                                                   received += args[0].asString().size();
                                                   return platform::JavaValue();
                                               });
        CrashlyticsManager::init();
        // Silences the engine's log and keeps the old sink for TearDown to put back.
        previousSink = engine::setLogSink(nullptr);
        // Far too long for a string's built-in buffer, so formatting it has to use the heap.
        text.assign(4000, 'y');
    }
    void TearDown() override {
        engine::setLogSink(std::move(previousSink));
        const std::string activity = platform::java::kActivityClass;
        // The "crashlyticLog" handler captures this fixture, so it must be gone before the fixture
        // is.
        platform::JavaRegistry::unregisterMethod(activity, "intiCrashlytic", "()V");
        platform::JavaRegistry::unregisterMethod(activity, "crashlyticLog", "(Ljava/lang/String;)V");
        CrashlyticsManager::resetForTests();
    }

    size_t received = 0;
    std::string text;
    engine::LogSink previousSink;
};

TEST_F(CrashLogAllocationTest, CrashLogFormatsWithOneAllocation) {
    allocations = 0;
    counting = true;
    CrashlyticsManager::log("--- reply: %s", text.c_str());
    counting = false;
    EXPECT_EQ(allocations, 1u);
    // The prefix "--- reply: " has 11 characters, so 4011 arrive: the line is not cut.
    EXPECT_EQ(received, text.size() + 11);
}

TEST_F(CrashLogAllocationTest, LogStepAllocatesOncePerHalf) {
    size_t engineLines = 0;
    // Set before counting starts, so that installing the sink is not counted.
    engine::setLogSink([&engineLines](const std::string&) { ++engineLines; });
    allocations = 0;
    counting = true;
    ZV_LOG("--- reply: %s", text.c_str());
    counting = false;
    engine::setLogSink(nullptr);
    EXPECT_EQ(engineLines, 1u);
    // One line for the engine sink and one for the crash log, each formatted once.
    EXPECT_EQ(allocations, 2u);
    EXPECT_GT(received, text.size());
}

TEST_F(CrashLogAllocationTest, SilencedEngineLogFormatsNothing) {
    allocations = 0;
    counting = true;
    ZV_LOG("--- reply: %s", text.c_str());
    counting = false;
    // With no sink, the crash log's allocation alone remains.
    EXPECT_EQ(allocations, 1u);
    EXPECT_GT(received, text.size());
}

}  // namespace
