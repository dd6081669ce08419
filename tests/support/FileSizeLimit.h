#pragma once

#include <sys/resource.h>

#include <csignal>
#include <cstddef>

namespace testing_support {

// A full disk, as far as this process can tell: while alive, writing a
// file past `bytes` fails (EFBIG) instead of raising SIGXFSZ. Works for
// root too, unlike a read-only folder.
class FileSizeLimit {
public:
    explicit FileSizeLimit(size_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previousLimit_{};
    struct sigaction previousAction_{};
};

}  // namespace testing_support
