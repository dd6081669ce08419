// A server reply read through ApiObject the way the game reads replies.
#include "core/json/ApiObject.h"
#include "core/json/ApiObjectItem.h"
#include "engine/base/Log.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The length is passed along, so zero bytes inside the input stay part of the text.
    const std::string text(reinterpret_cast<const char*>(data), size);
    zv::ApiObject reply;
    reply.parseJSON(text);
    (void)reply.getJSONString();
    (void)reply.getString();
    (void)reply.getInt();
    (void)reply.getULLInt();
    (void)reply.getDouble();
    std::vector<std::string> texts;
    reply.fill(texts);
    const zv::ApiObject result = reply["result"];
    // Stops after 16 elements, so that one reply with a huge array does not take up the run.
    for (int i = 0; i < result.size() && i < 16; ++i) {
        const zv::ApiObject element = result[i];
        (void)element.getString();
        (void)element["user"].getULLInt();
        (void)element.getJSONString();
    }
    // Constructed first and assigned afterwards, so that the assignment operator runs and not the
    // copy constructor.
    zv::ApiObject copy;
    copy = reply;
    // Puts the reply into a list inside its own copy, so the result nests one level deeper than
    // the input.
    copy["list"].pushBack(reply);
    (void)copy.getJSONString();
    return 0;
}
