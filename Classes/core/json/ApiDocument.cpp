/*
 * Builds a JSON document and its memory pool as one shared block, retrying when memory runs out.
 */
#include "core/json/ApiDocument.h"

#include "engine/base/Log.h"

#include <cstdlib>
#include <new>

namespace zv {
namespace {

// One allocation for the document and its pool; the pool outlives the document.
struct PooledDocument {
    // Must stay ahead of document: members are built in this order and destroyed in reverse.
    ApiAllocator pool;
    ApiDocument document;
    explicit PooledDocument(rapidjson::Type rootType)
        : pool(kApiPoolChunkBytes), document(rootType, &pool, kApiParseStackBytes) {}
};

constexpr int kAllocationAttempts = 10;

}  // namespace

ApiDocumentPtr makeApiDocument(rapidjson::Type rootType, const char* operation) {
    for (int attempt = 0; attempt < kAllocationAttempts; ++attempt) {
        try {
            auto holder = std::make_shared<PooledDocument>(rootType);
            // Points at the document but owns the whole holder, so the pool lives as long as any
            // copy of the pointer.
            return ApiDocumentPtr(holder, &holder->document);
        } catch (const std::bad_alloc&) {
        }
    }
    engine::log("Assertion failed: %s could not allocate a JSON document", operation);
    std::abort();
}

}  // namespace zv
