#include "fileio/Descriptor.h"
#include "frontend/StandardOutput.h"
#include "lsp/Server.h"

#include <csignal>
#include <vector>

#if defined(__linux__)
#include <fcntl.h>
#endif

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr int kPipeBytes = 1 << 20;
constexpr std::size_t kReadBytes = std::size_t{1} << 20;

} // namespace

int RunServer(const FrontEndOptions& options, NativeHandle in, NativeHandle out) {
    // A client that goes away ends the session through a failed write, not a signal.
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
#if defined(__GLIBC__) && defined(M_ARENA_MAX)
    // The threads that split a large document's work each allocate a few large buffers; an
    // arena of their own would keep each thread's freed ones, a third of the document more at
    // the peak.
    mallopt(M_ARENA_MAX, 1);
#endif
#if defined(__linux__) && defined(F_SETPIPE_SZ)
    // A large document comes, and its formatting answer goes, through a pipe: a larger one
    // than the system's 64 KB takes far fewer turns of the two processes (refused on what is
    // no pipe, which keeps its own).
    for (const NativeHandle handle : {in, out}) fcntl(handle, F_SETPIPE_SZ, kPipeBytes);
#endif
    int outputError = 0;
    Server server(
        options,
        [&](std::string_view bytes) {
            if (outputError == 0) outputError = WriteAll(out, bytes);
        },
        [](std::string_view line) { WriteMessage(line); });
    std::vector<char> buffer(kReadBytes);
    while (!server.ExitCode() && outputError == 0) {
        // Diagnostics go out once no more input waits: changes the client sent in a burst are
        // taken as one, and nothing waits on a clock.
        const Readiness ready = WaitReadable(in, server.DiagnosticsPending() ? 0 : -1);
        if (ready == Readiness::TimedOut) {
            server.PublishPendingDiagnostics();
            continue;
        }
        const long long got = ReadSome(in, buffer.data(), buffer.size());
        if (got <= 0) break; // the client went away
        server.Receive(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
    }
    // The client can no longer hear the server: the session ends, and says why.
    if (outputError != 0) {
        ReportStandardOutputFailure(outputError);
        return 2;
    }
    if (auto code = server.ExitCode()) return *code;
    return server.ShutDown() ? 0 : 1;
}
