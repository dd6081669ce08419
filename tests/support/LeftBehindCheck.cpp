/*
 * Takes a snapshot when a test asks to be watched and, when that test ends, turns whatever it left
 * behind into test failures. The snapshot holds the object census, the scenario count and the
 * state of the shared settings files; queues, timers and HTTP clients are checked against zero
 * instead. One static slot holds the current snapshot, and an empty slot means that nothing is
 * checked.
 */
#include "support/LeftBehindCheck.h"

#include "support/ObjectCensus.h"

#include "api/HttpClient.h"
#include "core/config/DataStore.h"
#include "core/flow/Scenario.h"

#include "engine/app/Director.h"
#include "engine/app/Scheduler.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

namespace testing_support {
namespace {

// A settings file of the folder the engine writes to without a test's own.
struct FileState {
    std::string path;
    bool exists = false;
    std::filesystem::file_time_type written{};
    uintmax_t size = 0;

    static FileState of(const std::string& path) {
        FileState state{path};
        // With an error code the file queries report failure without throwing.
        std::error_code error;
        state.exists = std::filesystem::exists(path, error);
        if (state.exists) {
            state.written = std::filesystem::last_write_time(path, error);
            state.size = std::filesystem::file_size(path, error);
        }
        return state;
    }
    // The path is left out because entries are compared by position. Two missing files are equal,
    // both keeping the default time and size 0, while a newly created one differs in exists.
    bool operator==(const FileState& other) const {
        return exists == other.exists && written == other.written && size == other.size;
    }
};

// The settings and data-store files of the engine's default writable
// folder, which no test may write: each has a folder of its own.
std::vector<FileState> sharedFiles() {
    const std::string folder = engine::FileUtils::getDefaultWritablePath();
    return {FileState::of(folder + engine::UserDefault::kFileName), FileState::of(folder + zv::DataStore::kFileName)};
}

// The member initialisers take the snapshot, so constructing a Watch fixes the baseline.
struct Watch {
    ObjectCensus objects;
    long scenarios = zv::Scenario::liveCount();
    std::vector<FileState> files = sharedFiles();
};

// Until no client that was ended is alive and no transfer is in flight, at
// most `bound`. A client that was not ended is left for the check to name.
void waitForEndedClient(std::chrono::milliseconds bound) {
    using Client = zv::network::newclass::HttpClient;
    // True only once the singleton is gone while a client object or transfer remains. With a
    // singleton still present it is false at once, so no time is spent waiting for it.
    const auto finishing = [] {
        return Client::existingInstance() == nullptr &&
               (Client::getLiveInstanceCount() > 0 || Client::getTransfersInFlight() > 0);
    };
    const auto end = std::chrono::steady_clock::now() + bound;
    while (finishing() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

std::unique_ptr<Watch>& watched() {
    static std::unique_ptr<Watch> watch;
    return watch;
}

class Listener : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override {
        // Tests that never asked to be watched leave the slot empty and are skipped.
        if (!watched()) return;
        const std::vector<std::string> left = LeftBehindCheck::leftovers();
        // Emptied only after the leftovers are collected, since they are compared with it; the
        // next test then starts unwatched.
        watched().reset();
        for (const std::string& item : left) ADD_FAILURE() << "left behind by the test: " << item;
    }
};

}  // namespace

void LeftBehindCheck::watchCurrentTest() {
    // The static initialiser runs once per process, so repeated calls add a single listener, which
    // gtest then owns and deletes.
    static const bool installed = [] {
        testing::UnitTest::GetInstance()->listeners().Append(new Listener);
        return true;
    }();
    (void)installed;
    // A second call within a test replaces the baseline, so earlier changes to counted scenarios
    // or files no longer show.
    watched() = std::make_unique<Watch>();
}

std::vector<std::string> LeftBehindCheck::leftovers(std::chrono::milliseconds endedClientBound) {
    std::vector<std::string> left;
    if (!watched()) return left;
    // Comes before the counts, so a client that is still shutting down is not reported unless it
    // outlasts the bound.
    waitForEndedClient(endedClientBound);
    const Watch& watch = *watched();
    engine::Director* director = engine::Director::getInstance();
    if (size_t queued = director->waitingMainThreadFunctions())
        left.push_back(std::to_string(queued) + " main-thread function(s) queued");
    if (size_t timers = director->getScheduler()->timerCount())
        left.push_back(std::to_string(timers) + " scheduler timer(s)");
    if (size_t updates = director->getScheduler()->updateCount())
        left.push_back(std::to_string(updates) + " scheduled update(s)");
    // A difference in either direction counts: 3 before and 2 after is reported just like 2 before
    // and 3 after.
    if (long scenarios = zv::Scenario::liveCount(); scenarios != watch.scenarios)
        left.push_back(std::to_string(watch.scenarios) + " scenario(s) alive before, " + std::to_string(scenarios) +
                       " after");
    using Client = zv::network::newclass::HttpClient;
    if (int clients = Client::getLiveInstanceCount())
        left.push_back(std::to_string(clients) + " HTTP client(s) alive");
    if (int transfers = Client::getTransfersInFlight())
        left.push_back(std::to_string(transfers) + " HTTP transfer(s) in flight");
    const std::vector<FileState> files = sharedFiles();
    // Both lists come from sharedFiles(), so the same index means the same file.
    for (size_t i = 0; i < files.size(); ++i)
        if (!(files[i] == watch.files[i])) left.push_back("written outside the test's folder: " + files[i].path);
    if (std::string objects = watch.objects.changes(); !objects.empty()) left.push_back(objects);
    return left;
}

}  // namespace testing_support
