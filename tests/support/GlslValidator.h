#pragma once

#include <string>

namespace testing_support {

// Compiles a vertex and a fragment text as GLSL ES 1.0 and links them with
// Debian's glslangValidator (package glslang-tools), writing the texts and
// its messages below `folder`. The validator's exit status (0: both pass),
// -1 when it cannot run; its messages in `output`.
int validateGlslEs100(const std::string& vertex, const std::string& fragment, const std::string& folder,
                      std::string* output = nullptr);

}  // namespace testing_support
