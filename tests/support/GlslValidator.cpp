/*
 * Writes the two shader texts to files, runs the validator on them as a child process and waits
 * for it to end. The child's output goes to a third file, which is read back only when the caller
 * wants the messages.
 */
#include "support/GlslValidator.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <vector>

extern char** environ;

namespace testing_support {
namespace {

const char* const kValidator = "/usr/bin/glslangValidator";

}  // namespace

int validateGlslEs100(const std::string& vertex, const std::string& fragment, const std::string& folder,
                      std::string* output) {
    // Numbers the files of each call, so calls sharing a folder do not overwrite each other: the
    // first call with "/tmp/x" writes "/tmp/x/program1.vert".
    static std::atomic<int> runs{0};
    std::string base = folder;
    if (!base.empty() && base.back() != '/') base += '/';
    base += "program" + std::to_string(++runs);
    // The validator tells the stage by the file's extension.
    const std::string vertexPath = base + ".vert";
    const std::string fragmentPath = base + ".frag";
    const std::string outputPath = base + ".txt";
    // The temporary stream closes at the end of the statement, so the text is on file before the
    // child starts.
    std::ofstream(vertexPath) << vertex;
    std::ofstream(fragmentPath) << fragment;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Must follow the open: stderr is made a copy of the already redirected stdout.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<std::string> args = {kValidator, "-l", vertexPath, fragmentPath};
    std::vector<char*> argv;
    // These pointers lead into the strings of args, which must stay unchanged until the spawn.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, kValidator, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        if (output) *output = std::string("cannot run ") + kValidator + " (package glslang-tools, see scripts/setup)";
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (output) {
        std::ifstream in(outputPath);
        std::ostringstream text;
        text << in.rdbuf();
        *output = text.str();
    }
    // A child ended by a signal has no exit status and gives -1 too.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testing_support
