// A JSON-WSP reply or service description body as the client parses it.
#include "api/JSONWSPClient.h"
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
    // An exact-size copy; with no input the body is an empty vector.
    const std::vector<char> body(data, data + size);
    zv::ApiDocumentPtr document = zv::makeApiDocument(rapidjson::kNullType, "fuzz");
    std::string error;
    // The document is queried only when the body parsed; it is handed to the reply both as the
    // value to read and as the pointer to it.
    if (zv::JSONWSPClient::parseBody(body, *document, error)) {
        (void)zv::JSONWSPClient::descriptionFault(*document);
        const zv::ApiObject reply(*document, document);
        (void)reply["result"].getJSONString();
    }
    return 0;
}
