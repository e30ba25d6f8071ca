// The project index of the language server on a project of 5 MB of includes, the Windows API
// include of 1.4 MB among them: the index built after didOpen (budget 0.5 s), a definition
// answered in the built index (budget 20 ms), and a change of the open document followed by a
// definition, which reads no include again: of_first_index, its time over the first build's in
// the same run, is what is left of the index to redo.
//
// Run: build/bin/lsp_project_bench; of_budget is the time per iteration over its budget.
#include "lsp/Server.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

constexpr std::size_t kApiBytes = 1'400'000;
constexpr std::size_t kLibBytes = 560'000;
// A change here needs others with it: kCallLine counts the #INCLUDE lines, and main's Lib6Step100
// and the lib6.inc looked for in Define name the last of seven libraries.
constexpr int kLibs = 7;

// The entry's number is part of each name it declares, so no two entries clash. The size is
// reached after more than 5,000 entries.
std::string ApiInclude() {
    std::string text;
    for (int n = 0; text.size() < kApiBytes; ++n) {
        const std::string k = std::to_string(n);
        text += "' Sends message " + k +
                " to the window.\r\n"
                "DECLARE FUNCTION ApiCall" +
                k + " LIB \"USER32.DLL\" ALIAS \"ApiCall" + k +
                "A\" (BYVAL hWnd AS DWORD, lpText AS ASCIIZ, BYVAL uType AS DWORD) AS LONG\r\n"
                "%WM_MESSAGE_" +
                k + " = &H0" + k +
                "\r\n"
                "TYPE RECT_" +
                k + "\r\n  nLeft AS LONG\r\n  nTop AS LONG\r\nEND TYPE\r\n";
    }
    return text;
}

// The library's number in the SUB names keeps them distinct across the includes. Fewer than 2,500
// SUBs fill the size, so the ApiCall each one calls is among those ApiInclude declares.
std::string Library(int lib) {
    std::string text;
    for (int n = 0; text.size() < kLibBytes; ++n) {
        const std::string name = "Lib" + std::to_string(lib) + "Step" + std::to_string(n);
        text += "SUB " + name +
                "(BYVAL count AS LONG)\r\n"
                "  LOCAL i AS LONG, s AS STRING   ' running text\r\n"
                "  FOR i = 1 TO count\r\n"
                "    IF i MOD 2 = 0 THEN s = s + \"even\" ELSE s = s + STR$(i)\r\n"
                "    CALL ApiCall" +
                std::to_string(n) +
                "(0, s, %WM_MESSAGE_1)\r\n"
                "  NEXT i\r\n"
                "END SUB\r\n\r\n";
    }
    return text;
}

// The files on disk that the server reads, deleted with the object. bytes counts main.bas as well
// as the includes.
struct Project {
    fs::path folder;
    std::string main;
    std::string uri;
    std::size_t bytes = 0;
    Project() {
        // The random number keeps two runs at the same time out of one folder, which the first to
        // end would delete under the other.
        folder =
            fs::temp_directory_path() / ("zorvane-bench-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder);
        auto write = [&](const std::string& name, const std::string& text) {
            // Binary mode writes each \r\n unchanged, so the file has exactly the bytes counted
            // below. The temporary stream is closed at the end of the statement, before a server
            // opens the file.
            std::ofstream(folder / name, std::ios::binary) << text;
            bytes += text.size();
        };
        write("WIN32API.INC", ApiInclude());
        main = "#COMPILE EXE\r\n#INCLUDE ONCE \"WIN32API.INC\"\r\n";
        for (int lib = 0; lib < kLibs; ++lib) {
            write("lib" + std::to_string(lib) + ".inc", Library(lib));
            main += "#INCLUDE \"lib" + std::to_string(lib) + ".inc\"\r\n";
        }
        // Line kCallLine: a name defined in the last library.
        main += "FUNCTION PBMAIN () AS LONG\r\n  Lib6Step100 1\r\nEND FUNCTION\r\n";
        write("main.bas", main);
        uri = "file://" + (folder / "main.bas").string();
    }
    ~Project() {
        // With an error_code a failed deletion is ignored; the other overload would throw out of
        // the destructor.
        std::error_code error;
        fs::remove_all(folder, error);
    }
};

constexpr int kCallLine = 10;

const Project& TheProject() {
    // Made at the first call and destroyed at exit, so the benchmarks share one folder, written
    // once.
    static const Project project;
    return project;
}

std::string Message(json message) {
    message["jsonrpc"] = "2.0";
    return Frame(message.dump());
}

// A server with main.bas open and no definition asked for yet. out is declared before server, so
// it is there before the callback can append to it and is destroyed after it. The callback holds
// this, so a Session must stay at its address: no copy, no move.
struct Session {
    std::string out;
    Server server;
    Session()
        : server(
              Options(), [this](std::string_view bytes) { out.append(bytes); },
              [](std::string_view) {}) {
        const Project& project = TheProject();
        server.Receive(Message(
            {{"id", 1}, {"method", "initialize"}, {"params", {{"capabilities", json::object()}}}}));
        server.Receive(Message({{"method", "initialized"}, {"params", json::object()}}));
        server.Receive(Message({{"method", "textDocument/didOpen"},
                                {"params",
                                 {{"textDocument",
                                   {{"uri", project.uri},
                                    {"languageId", "powerbasic"},
                                    {"version", 1},
                                    {"text", project.main}}}}}}));
    }
    static FrontEndOptions Options() {
        FrontEndOptions options;
        options.projectSettings = false;
        return options;
    }
    // Asks where Lib6Step100 is defined; character 4 lies inside the name, which starts at 2. The
    // answer has to be in out when Receive returns, and a wrong one throws, so that a quick
    // failure is not reported as a good time.
    void Define() {
        static const std::string request =
            Message({{"id", 2},
                     {"method", "textDocument/definition"},
                     {"params",
                      {{"textDocument", {{"uri", TheProject().uri}}},
                       {"position", {{"line", kCallLine}, {"character", 4}}}}}});
        // Removes what earlier messages left, so the check below sees this answer alone.
        out.clear();
        server.Receive(request);
        if (out.find("lib6.inc") == std::string::npos)
            throw std::runtime_error("no definition: " + out);
    }
};

// Runs step per iteration and reports its time over the budget.
template <typename Step> void Measure(benchmark::State& state, double budgetSeconds, Step step) {
    // Summed beside the library's own timing, for the counter: steps averaging 0.010 s against a
    // budget of 0.020 give 0.5, and above 1 the budget is missed.
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        step();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["of_budget"] = seconds / static_cast<double>(state.iterations()) / budgetSeconds;
}

// The seconds of the first definition after didOpen, which builds the index.
double FirstIndexSeconds() {
    Session session;
    const auto start = std::chrono::steady_clock::now();
    session.Define();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_IndexAfterOpen(benchmark::State& state) {
    state.counters["project_MB"] = static_cast<double>(TheProject().bytes) / (1 << 20);
    double seconds = 0;
    for (auto _ : state) {
        // A session builds its index once, so each iteration needs a new one, opened and destroyed
        // while the timing is paused.
        state.PauseTiming();
        auto session = std::make_unique<Session>();
        state.ResumeTiming();
        // Pausing does not stop this clock, so it is read right around Define. Measure would count
        // the session's setup too.
        const auto start = std::chrono::steady_clock::now();
        session->Define();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
    state.counters["of_budget"] = seconds / static_cast<double>(state.iterations()) / 0.5;
}
BENCHMARK(BM_IndexAfterOpen)->Unit(benchmark::kMillisecond);

void BM_Definition(benchmark::State& state) {
    Session session;
    // Builds the index before the loop, which then times only answers from it.
    session.Define();
    Measure(state, 0.020, [&] { session.Define(); });
}
BENCHMARK(BM_Definition)->Unit(benchmark::kMillisecond);

// A line of the open document changed, then a definition: the open document is indexed again,
// the 5 MB of includes are not.
void BM_ChangeThenDefinition(benchmark::State& state) {
    const double first = FirstIndexSeconds();
    Session session;
    session.Define();
    int version = 2;
    const auto start = std::chrono::steady_clock::now();
    Measure(state, 0.5, [&] {
        session.server.Receive(
            Message({{"method", "textDocument/didChange"},
                     {"params",
                      {{"textDocument", {{"uri", TheProject().uri}, {"version", version++}}},
                       {"contentChanges",
                        {{{"range",
                           {{"start", {{"line", 0}, {"character", 0}}},
                            {"end", {{"line", 0}, {"character", 1}}}}},
                          {"text", "#"}}}}}}}));
        session.Define();
    });
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // With a first build of 0.4 s, an average of 0.02 s per change gives 0.05.
    state.counters["of_first_index"] = seconds / static_cast<double>(state.iterations()) / first;
}
BENCHMARK(BM_ChangeThenDefinition)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
