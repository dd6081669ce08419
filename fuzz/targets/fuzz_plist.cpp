// A property list (settings, sprite sheets): parsed, written and read back.
#include "engine/base/Log.h"
#include "engine/storage/Plist.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Value root;
    std::string error;
    if (!engine::Plist::parse(reinterpret_cast<const char*>(data), size, root, &error)) return 0;
    const std::string written = engine::Plist::serialize(root);
    engine::Value again;
    if (!engine::Plist::parse(written, again, &error)) __builtin_trap();  // what it writes it reads
    return 0;
}
