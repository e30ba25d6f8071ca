/*
 * Starts the tool with fork and execv, its standard streams tied to pipes, and gathers its output,
 * exit status and peak memory. Both public runners go through Run, which differs for them only in
 * where the child's standard output leads. Run waits for the exec, lets the caller's callback act
 * on the live process, then feeds input and drains output in one poll loop before it reaps the
 * child. TempDir gives a test its own folder, and Write and ReadBytes move raw bytes so that line
 * ends stay as they are.
 */
#include "RunTool.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

void Check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string(what) + " failed");
}

ToolRun Run(const std::vector<std::string>& args, std::string_view input,
            const std::filesystem::path& workingDirectory,
            const std::function<void(pid_t)>& whileRunning,
            const std::filesystem::path& standardOutput) {
    // started: closed in the child by its exec, so that whileRunning sees the tool itself and not
    // the forked copy of this process, which still holds this process's descriptors until then.
    int in[2], out[2], err[2], started[2];
    // O_CLOEXEC closes the originals at exec, while the copies dup2 makes on 0, 1 and 2 stay open.
    // Otherwise the tool would hold the write end of its own standard input and never see its end.
    Check(pipe2(in, O_CLOEXEC) == 0 && pipe2(out, O_CLOEXEC) == 0 && pipe2(err, O_CLOEXEC) == 0 &&
              pipe2(started, O_CLOEXEC) == 0,
          "pipe");
    std::vector<std::string> argStrings{ZORVANE_FORMAT_EXE};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    // The pointers lead into argStrings, which must not change from here until execv.
    std::vector<char*> argv;
    for (auto& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t pid = fork();
    Check(pid >= 0, "fork");
    if (pid == 0) {
        dup2(in[0], 0);
        if (standardOutput.empty()) {
            dup2(out[1], 1);
        } else {
            // The out pipe then has no writer left after the exec, so the parent reads its end at
            // once and run.out stays empty.
            const int fd = open(standardOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            // _exit skips the exit handlers and stream buffers copied from the test process; the
            // test sees the failure as exit code 127.
            if (fd < 0 || dup2(fd, 1) < 0) _exit(127);
        }
        dup2(err[1], 2);
        if (!workingDirectory.empty() && chdir(workingDirectory.c_str()) != 0) _exit(127);
        // A test that runs as another user changes only the effective ids; the tool becomes that
        // user whole, as if that user had started it (and so the sanitizers may inspect it).
        const uid_t uid = geteuid();
        const gid_t gid = getegid();
        // The group goes first, since a process that has given up its user id may no longer be
        // allowed to change groups.
        if (setresgid(gid, gid, gid) != 0 || setresuid(uid, uid, uid) != 0) _exit(127);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // While the parent kept the write ends open, reading out and err would never reach the end.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    close(started[1]);
    char none;
    // Nothing is ever written here: read returns 0 once exec or _exit has closed the child's end.
    while (read(started[0], &none, 1) < 0 && errno == EINTR) {
    }
    close(started[0]);
    if (whileRunning) whileRunning(pid);

    // Feed standard input and drain both outputs together, so that no pipe fills up and blocks.
    signal(SIGPIPE, SIG_IGN);
    ToolRun run;
    int inFd = in[1];
    if (input.empty()) {
        close(inFd);
        inFd = -1;
    } else {
        // A blocking write of a large input could wait for a child that itself waits for its
        // output to be read.
        fcntl(inFd, F_SETFL, O_NONBLOCK);
    }
    int openOutputs = 2;
    char buffer[65536];
    while (openOutputs > 0 || inFd >= 0) {
        // poll skips entries with a negative descriptor, so closed pipes can stay in the array as
        // -1.
        pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {inFd, POLLOUT, 0}};
        if (poll(fds, 3, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                (i == 0 ? run.out : run.err).append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                close(fds[i].fd);
                (i == 0 ? out[0] : err[0]) = -1;
                --openOutputs;
            }
        }
        if (inFd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t n = write(inFd, input.data(), input.size());
            if (n > 0) input.remove_prefix(static_cast<std::size_t>(n));
            // A full pipe (EAGAIN) is tried again after the next poll. With SIGPIPE ignored, a
            // child that closed its input shows up as a write error, which just ends the feeding.
            if ((n < 0 && errno != EAGAIN && errno != EINTR) || input.empty()) {
                close(inFd);
                inFd = -1;
            }
        }
    }
    int status = 0;
    rusage usage{};
    // wait4 gives the resource usage of this one child, not a sum or maximum over the children so
    // far.
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.peakKb = usage.ru_maxrss;
    // A child ended by a signal has no exit status and gives -1, which tests use to tell it from
    // an ordinary exit.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace

ToolRun RunTool(const std::vector<std::string>& args, std::string_view input,
                const std::filesystem::path& workingDirectory,
                const std::function<void(pid_t)>& whileRunning) {
    return Run(args, input, workingDirectory, whileRunning, {});
}

ToolRun RunToolInto(const std::filesystem::path& standardOutput,
                    const std::vector<std::string>& args, std::string_view input,
                    const std::filesystem::path& workingDirectory) {
    return Run(args, input, workingDirectory, {}, standardOutput);
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zorvane-cli-XXXXXX").string();
    // mkdtemp replaces the six X in place, so it needs the string's own writable buffer.
    Check(mkdtemp(pattern.data()) != nullptr, "mkdtemp");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Give back any permission a test took away, so that everything can be removed.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
        if (!it->is_symlink(ignored))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
    // Errors go into the error code, because an exception leaving a destructor would end the test
    // program.
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDir::Write(const std::string& relative, std::string_view bytes) const {
    const auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    Check(static_cast<bool>(stream), "write");
    return file;
}

// A file that can't be opened gives an empty string, not an error.
std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}
