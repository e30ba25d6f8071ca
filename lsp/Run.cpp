#include "fileio/Descriptor.h"
#include "frontend/StandardOutput.h"
#include "lsp/Server.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace {

// How long the client must be quiet after a change before its diagnostics go out: long enough
// to take a burst of changes as one, short enough that hints follow typing on a long document.
constexpr int kDiagnosticsDelayMs = 30;

} // namespace

int RunServer(const FrontEndOptions& options, int in, int out) {
    // A client that goes away ends the session through a failed write, not a signal.
    std::signal(SIGPIPE, SIG_IGN);
    int outputError = 0;
    Server server(
        options,
        [&](std::string_view bytes) {
            if (outputError == 0) outputError = WriteAll(out, bytes);
        },
        [](std::string_view line) { WriteAll(STDERR_FILENO, line); });
    char buffer[64 * 1024];
    while (!server.ExitCode() && outputError == 0) {
        pollfd wait{in, POLLIN, 0};
        const int ready = poll(&wait, 1, server.DiagnosticsPending() ? kDiagnosticsDelayMs : -1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) {
            server.PublishPendingDiagnostics();
            continue;
        }
        const ssize_t got = read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break; // the client went away
        server.Receive(std::string_view(buffer, static_cast<std::size_t>(got)));
    }
    // The client can no longer hear the server: the session ends, and says why.
    if (outputError != 0) {
        ReportStandardOutputFailure(outputError);
        return 2;
    }
    if (auto code = server.ExitCode()) return *code;
    return server.ShutDown() ? 0 : 1;
}
