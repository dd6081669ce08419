#pragma once

#include <rapidjson/document.h>

#include <cstddef>
#include <memory>

namespace zv {

// The JSON documents behind every ApiObject: RapidJSON DOM documents whose
// values all live in the document's own memory pool.
using ApiDocument = rapidjson::Document;
using ApiDocumentPtr = std::shared_ptr<ApiDocument>;
using ApiAllocator = ApiDocument::AllocatorType;

// Pool chunk and parse stack sizes of every document.
constexpr size_t kApiPoolChunkBytes = 64 * 1024;
constexpr size_t kApiParseStackBytes = 1024;

// A new document whose root has the given kind, its pool allocated together
// with it. Out of memory is not recoverable: after ten failed attempts the
// failure is logged with `operation` and the program stops.
ApiDocumentPtr makeApiDocument(rapidjson::Type rootType, const char* operation);

}  // namespace zv
