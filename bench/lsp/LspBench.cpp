// The language server in-process, from the request's bytes to the answer's bytes: formatting a
// 100,000-line document beside the command line's own pass on the same text (FormatInput), the
// diagnostics republished after an incremental change of one line, and the document symbols of
// a document of nothing but procedures at 1 and 10 times the size, whose time per MB stays flat
// when their cost is linear (it grew with the square of their number). The structure report kept
// through a change stands beside the report of the whole document from scratch.
//
// Run: build/bin/lsp_bench
#include "format/Structure.h"
#include "format/StructureCheckpoints.h"
#include "frontend/FormatInput.h"
#include "lsp/Server.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>

namespace {

using json = nlohmann::json;

constexpr int kLines = 100'000;
constexpr const char* kUri = "file:///bench/doc.bas";

// A procedure whose body lines all sit at the wrong indentation, so Format changes every one.
constexpr std::array<std::string_view, 20> kProcedure = {
    "SUB Step{n}(BYVAL count AS LONG)",
    "LOCAL i AS LONG, s AS STRING   '   running text",
    "      FOR i = 1 TO count",
    "IF i MOD 2 = 0 THEN",
    "s = s + \"even \\ \" + STR$(i)",
    "         ELSE",
    "  s = s + CHR$(9) + \"odd\"",
    "END IF",
    "   SELECT CASE i",
    "CASE 1",
    "        PRINT \"first\"",
    "    CASE ELSE",
    "DO WHILE LEN(s) > 40",
    "s = MID$(s, 2)",
    "      LOOP",
    "END SELECT",
    " NEXT i",
    "\tPRINT s",
    "END SUB",
    "",
};

std::string MakeDocument(int lines) {
    std::string doc;
    doc.reserve(static_cast<std::size_t>(lines) * 26);
    for (int made = 0; made < lines; ++made) {
        std::string line(kProcedure[static_cast<std::size_t>(made) % kProcedure.size()]);
        if (const auto at = line.find("{n}"); at != std::string::npos)
            line.replace(at, 3, std::to_string(made));
        doc += line;
        doc += "\r\n";
    }
    return doc;
}

const std::string& Document() {
    static const std::string document = MakeDocument(kLines);
    return document;
}

std::string Message(json message) {
    message["jsonrpc"] = "2.0";
    return Frame(message.dump());
}

// A server with the document open; every answer lands in out.
struct Session {
    std::string out;
    Server server;

    explicit Session(const std::string& document = Document())
        : server(
              Options(), [this](std::string_view bytes) { out.append(bytes); },
              [](std::string_view) {}) {
        server.Receive(Message(
            {{"id", 1}, {"method", "initialize"}, {"params", {{"capabilities", json::object()}}}}));
        server.Receive(Message({{"method", "initialized"}, {"params", json::object()}}));
        server.Receive(Message({{"method", "textDocument/didOpen"},
                                {"params",
                                 {{"textDocument",
                                   {{"uri", kUri},
                                    {"languageId", "powerbasic"},
                                    {"version", 1},
                                    {"text", document}}}}}}));
        server.PublishPendingDiagnostics();
        out.clear();
    }

    static FrontEndOptions Options() {
        FrontEndOptions options;
        options.projectSettings = false;
        return options;
    }
};

void BM_FormatInput(benchmark::State& state) {
    const std::string& document = Document();
    for (auto _ : state) {
        std::string formatted = FormatInput(document, FormatOptions{}, std::nullopt);
        benchmark::DoNotOptimize(formatted);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document.size()));
}
BENCHMARK(BM_FormatInput)->Unit(benchmark::kMillisecond);

void BM_ServerFormatting(benchmark::State& state) {
    Session session;
    const std::string request =
        Message({{"id", 2},
                 {"method", "textDocument/formatting"},
                 {"params",
                  {{"textDocument", {{"uri", kUri}}},
                   {"options", {{"tabSize", 4}, {"insertSpaces", true}}}}}});
    std::size_t answer = 0;
    for (auto _ : state) {
        session.out.clear();
        session.server.Receive(request);
        answer = session.out.size();
        benchmark::DoNotOptimize(session.out);
    }
    state.counters["answer_bytes"] = static_cast<double>(answer);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Document().size()));
}
BENCHMARK(BM_ServerFormatting)->Unit(benchmark::kMillisecond);

// One iteration inserts a line in the middle, the next takes it out again; each is followed by
// the diagnostics for the whole document.
void BM_DiagnosticsAfterChange(benchmark::State& state) {
    Session session;
    auto change = [](int version, std::size_t endLine, const char* text) {
        const json start = {{"line", kLines / 2}, {"character", 0}};
        const json end = {{"line", endLine}, {"character", 0}};
        return Message({{"method", "textDocument/didChange"},
                        {"params",
                         {{"textDocument", {{"uri", kUri}, {"version", version}}},
                          {"contentChanges",
                           {{{"range", {{"start", start}, {"end", end}}}, {"text", text}}}}}}});
    };
    const std::string insert = change(2, kLines / 2, "IF unbalanced THEN\r\n");
    const std::string remove = change(3, kLines / 2 + 1, "");
    bool inserted = false;
    for (auto _ : state) {
        session.out.clear();
        session.server.Receive(inserted ? remove : insert);
        session.server.PublishPendingDiagnostics();
        inserted = !inserted;
        benchmark::DoNotOptimize(session.out);
    }
}
BENCHMARK(BM_DiagnosticsAfterChange)->Unit(benchmark::kMillisecond);

// The engine's part of the diagnostics after a change: the structure report kept through it
// (the line put in and taken out again), beside the report of the whole document from scratch,
// which was made for every change before.
void BM_KeptStructureReportAfterChange(benchmark::State& state) {
    std::string document = Document();
    StructureCheckpoints kept(document);
    const std::size_t middle = document.size() / 2;
    const std::size_t at = document.find('\n', middle) + 1;
    const std::string line = "IF unbalanced THEN\r\n";
    bool inserted = false;
    for (auto _ : state) {
        const TextChange change = inserted ? ChangeOf(document, at, at + line.size(), 0)
                                           : ChangeOf(document, at, at, line.size());
        if (inserted)
            document.erase(at, line.size());
        else
            document.insert(at, line);
        kept.Update(document, change);
        auto reports = kept.Reports();
        benchmark::DoNotOptimize(reports);
        inserted = !inserted;
    }
}
BENCHMARK(BM_KeptStructureReportAfterChange)->Unit(benchmark::kMillisecond);

void BM_StructureReportAlone(benchmark::State& state) {
    const std::string& document = Document();
    for (auto _ : state) {
        auto reports = ReportStructure(document);
        benchmark::DoNotOptimize(reports);
    }
}
BENCHMARK(BM_StructureReportAlone)->Unit(benchmark::kMillisecond);

void BM_DocumentSymbolsPerMb(benchmark::State& state) {
    std::string document;
    for (int n = 0; n < 20'000 * state.range(0); ++n)
        document += "SUB Step" + std::to_string(n) + "(BYVAL n AS LONG)\r\n  x = n\r\nEND SUB\r\n";
    Session session(document);
    const std::string request = Message({{"id", 2},
                                         {"method", "textDocument/documentSymbol"},
                                         {"params", {{"textDocument", {{"uri", kUri}}}}}});
    for (auto _ : state) {
        session.out.clear();
        session.server.Receive(request);
        benchmark::DoNotOptimize(session.out);
    }
    const double mb = static_cast<double>(document.size()) / (1 << 20);
    state.counters["MB"] = mb;
    state.counters["s_per_MB"] = benchmark::Counter(
        mb, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DocumentSymbolsPerMb)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
