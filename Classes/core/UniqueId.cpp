/*
 * Hands out increasing 64-bit ids, shared by the whole process under one mutex; the first is 1.
 */
#include "core/UniqueId.h"

#include <mutex>

namespace zv {
namespace {

std::mutex mtxUniqueId;
int64_t idSeq = 0;

}  // namespace

int64_t getUniqueId() {
    std::lock_guard<std::mutex> lock(mtxUniqueId);
    return ++idSeq;
}

void resetUniqueIdForTesting() {
    std::lock_guard<std::mutex> lock(mtxUniqueId);
    idSeq = 0;
}

}  // namespace zv
