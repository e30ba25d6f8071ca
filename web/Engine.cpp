// The engine's face to the web page (compiled with emscripten): the option table, a whole-document
// Format with the command line's final-line-break rule, and the structure report of the input.
// Results stay in one buffer until the next call; the page copies them out.
#include "format/Format.h"
#include "format/OptionTable.h"
#include "format/Structure.h"

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

namespace {

std::string g_result;
std::string g_error;
FormatOptions g_options;

const OptionRow* Row(int index) {
    const auto table = OptionTable();
    return index >= 0 && static_cast<std::size_t>(index) < table.size() ? &table[index] : nullptr;
}

} // namespace

extern "C" {

int zv_option_count() {
    return static_cast<int>(OptionTable().size());
}
const char* zv_option_key(int i) {
    return Row(i) ? Row(i)->key : "";
}
const char* zv_option_server_key(int i) {
    return Row(i) ? Row(i)->serverKey : "";
}
const char* zv_option_help(int i) {
    return Row(i) ? Row(i)->help : "";
}
int zv_option_is_switch(int i) {
    return Row(i) && Row(i)->isSwitch ? 1 : 0;
}
int zv_option_least(int i) {
    return Row(i) ? Row(i)->least : 0;
}
int zv_option_most(int i) {
    return Row(i) ? Row(i)->most : 0;
}
int zv_option_default(int i) {
    return Row(i) ? Row(i)->Default() : 0;
}

// Sets option i for the next Format; 0 when the value is out of its range.
int zv_set_option(int i, int value) {
    const OptionRow* row = Row(i);
    if (!row || !row->InRange(value)) return 0;
    row->set(g_options, value);
    return 1;
}

// Formats size bytes at text as zorvane-format formats a file; 1 on success (zv_result), 0 with
// the reason in zv_error.
int zv_format(const char* text, std::size_t size) {
    g_result.clear();
    g_error.clear();
    try {
        FormatOptions options = g_options;
        options.KeepFinalLineBreak = true; // a file stays a file that ends its last line
        const std::string_view input(text, size);
        g_result = FormatText(input, options, FormatMode::Document, DocumentLineEnding(input));
        return 1;
    } catch (const std::exception& error) {
        g_error = error.what();
        return 0;
    }
}

// The structure report of size bytes at text, one "LINE\tMESSAGE\n" per hint, lines from 1.
int zv_structure(const char* text, std::size_t size) {
    g_result.clear();
    g_error.clear();
    try {
        for (const StructureReport& report : ReportStructure(std::string_view(text, size))) {
            g_result += std::to_string(report.line) + '\t' + ReportMessage(report) + '\n';
        }
        return 1;
    } catch (const std::exception& error) {
        g_error = error.what();
        return 0;
    }
}

const char* zv_result() {
    return g_result.data();
}
std::size_t zv_result_size() {
    return g_result.size();
}
const char* zv_error() {
    return g_error.c_str();
}

} // extern "C"
