#include "core/events/UniqueId.h"

#include <atomic>

namespace zv {
namespace {

// One atomic step per number: the counter is never held longer than that.
std::atomic<int64_t> idSeq{0};

}  // namespace

int64_t getUniqueId() { return idSeq.fetch_add(1, std::memory_order_relaxed) + 1; }

void resetUniqueIdForTesting() { idSeq.store(0, std::memory_order_relaxed); }

}  // namespace zv
