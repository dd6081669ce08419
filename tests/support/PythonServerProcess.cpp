/*
 * Starts the interpreter with fork and execv, its standard output on a pipe, and treats the first
 * full line from that pipe as the sign that the server is ready. The process id is the whole
 * state: start() refuses while it is set, and stop() clears it, ends the child and collects its
 * exit status. When the wait for the line fails the id stays set, so stop() or the destructor has
 * to run before another start.
 */
#include "support/PythonServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

namespace testing_support {

namespace {
// Python's start, imports and key generation take well under a second; a
// loaded machine running sanitizer builds in parallel gets ample room.
constexpr auto kReadyWait = std::chrono::seconds(30);
constexpr auto kStopWait = std::chrono::seconds(5);
}  // namespace

bool PythonServerProcess::start(const std::string& name, const std::vector<std::string>& args,
                                const std::string& logPath, std::string& readyLine, std::string& error) {
    if (pid_ > 0) {
        error = name + " is already running";
        return false;
    }
    // Everything the child needs is built before fork: after it only
    // async-signal-safe calls are allowed.
    std::vector<std::string> command = {kPython};
    command.insert(command.end(), args.begin(), args.end());
    // These pointers lead into the strings of `command`, which must not change before execv.
    std::vector<char*> argv;
    for (auto& arg : command) argv.push_back(arg.data());
    argv.push_back(nullptr);

    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        error = "pipe failed";
        return false;
    }
    const int logFd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int nullFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t parent = getpid();
    // Without both files there is no fork, and -1 takes the same clean-up path as a failed fork.
    pid_ = logFd >= 0 && nullFd >= 0 ? fork() : -1;
    if (pid_ == 0) {
        // The copies made by dup2 lose the close-on-exec flag, so the interpreter keeps these
        // three while the original descriptors close.
        dup2(nullFd, 0);
        dup2(out[1], 1);
        dup2(logFd, 2);
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // A parent that died before prctl took effect would send no signal; a changed parent id
        // reveals that case.
        if (getppid() != parent) _exit(126);
        execv(kPython, argv.data());
        _exit(127);
    }
    // With the parent's write end closed, read reports end of file once the child is gone, instead
    // of waiting on.
    close(out[1]);
    if (logFd >= 0) close(logFd);
    if (nullFd >= 0) close(nullFd);
    if (pid_ < 0) {
        close(out[0]);
        error = "cannot start " + std::string(kPython);
        return false;
    }
    readyLine.clear();
    const bool ready = readReadyLine(name, out[0], readyLine, error);
    close(out[0]);
    return ready;
}

bool PythonServerProcess::readReadyLine(const std::string& name, int fd, std::string& line, std::string& error) {
    const auto deadline = std::chrono::steady_clock::now() + kReadyWait;
    while (line.find('\n') == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            error = "no ready line from " + name + " in time";
            return false;
        }
        pollfd waiting{fd, POLLIN, 0};
        const int polled = poll(&waiting, 1, static_cast<int>(left.count()));
        // A timeout or an interrupted poll goes round again, and the deadline decides.
        if (polled <= 0) continue;
        char buffer[512];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            error = name + " ended before it was ready";
            return false;
        }
        line.append(buffer, static_cast<size_t>(got));
    }
    // Bytes after the line end are dropped: "ready\nmore" becomes "ready".
    line.resize(line.find('\n'));
    return true;
}

bool PythonServerProcess::stop() {
    if (pid_ <= 0) return false;
    const pid_t pid = pid_;
    // Cleared first, so a second stop(), such as the destructor's, never signals an id that may
    // belong to another process by then.
    pid_ = -1;
    kill(pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + kStopWait;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (done < 0 && errno != EINTR) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    // SIGKILL cannot be ignored, so this wait has no time limit; it also keeps the child from
    // staying a zombie.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return false;
}

}  // namespace testing_support
