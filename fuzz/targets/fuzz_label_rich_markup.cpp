// The rich label's mark-up ("<em>", "</em>", "<br>", entities) as cut into
// styled words.
#include "engine/base/Log.h"
#include "ui/LabelRichBase.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    zv::LabelRichBase::processSpecialChars(text);
    std::vector<std::string> elements;
    std::vector<int> styles;
    zv::LabelRichBase::separateToElements(elements, styles, text);
    if (elements.size() != styles.size()) __builtin_trap();  // one style per word
    return 0;
}
