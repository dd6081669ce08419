#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_support {

// A local Python server run as a child process of a test: Debian's
// interpreter (a python3 earlier on PATH may not see Debian's packages), ready
// once it prints its first line on standard output, stopped with SIGTERM and
// killed when it does not end in time.
class PythonServerProcess {
public:
    static constexpr const char* kPython = "/usr/bin/python3";

    PythonServerProcess() = default;
    ~PythonServerProcess() { stop(); }
    PythonServerProcess(const PythonServerProcess&) = delete;
    PythonServerProcess& operator=(const PythonServerProcess&) = delete;

    // Runs the interpreter with `args` (the script first), standard error
    // going to `logPath`, and waits a bounded time for the first line, which
    // it hands back without its line end. On failure says why in `error`,
    // naming the server as `name`.
    bool start(const std::string& name, const std::vector<std::string>& args, const std::string& logPath,
               std::string& readyLine, std::string& error);
    // True when the server ended by itself with status 0 after SIGTERM.
    bool stop();
    bool isRunning() const { return pid_ > 0; }

private:
    bool readReadyLine(const std::string& name, int fd, std::string& line, std::string& error);

    pid_t pid_ = -1;
};

}  // namespace testing_support
