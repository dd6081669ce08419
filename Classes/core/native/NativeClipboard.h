#pragma once

#include <string>

namespace zv {

// The platform's clipboard, through the app's Java part.
class NativeClipboard {
public:
    enum Result : int {
        Copied = 0,
        NoClass = 2,
        NoMethod = 4,
        Refused = 0x1000,
        Failed = 0x2000,  // an exception during the attempt
    };

    // One of the results above; only Copied (0) is a success.
    static int copyToClipboard(std::string text);
};

}  // namespace zv
