// The settings file: any bytes load without harm, and a save of what was loaded (into the file
// as it stood, and into a new file) loads back equal.
#include "fuzz/FuzzCheck.h"
#include "settings/IniDocument.h"
#include "settings/Settings.h"

#include <algorithm>
#include <array>
#include <functional>

namespace {

struct Loaded {
    SettingsRecord record;
    WindowGeometry geometry;
    bool operator==(const Loaded&) const = default;
};

const Loaded& Parse(std::string_view text, Loaded& into) {
    ParseSettings(text, "/prog/", into.record, into.geometry);
    return into;
}

// Enough of the fields to tell most records apart; equal ones are compared whole.
std::size_t HashOf(const Loaded& l) {
    std::size_t h = 0;
    auto mix = [&](std::size_t v) { h = h * 1'000'003 ^ v; };
    const std::hash<std::string> text;
    for (const std::string* s : {&l.record.FileName, &l.record.FileExt, &l.record.FontName,
                                 &l.record.PathIDE, &l.record.Recent1, &l.record.SearchTermD})
        mix(text(*s));
    for (const int v :
         {l.record.FontSize, l.record.IndentSize, l.record.ColorKeyWord, l.record.CustomColorC[0],
          l.geometry.Left, l.geometry.Top, l.geometry.Width, l.geometry.Height})
        mix(static_cast<std::size_t>(v));
    return h;
}

// The saves into a new file depend on what was loaded alone, and most inputs load one of a few
// records (every key missing or unreadable gives the defaults): those saves are checked once for
// each of the records loaded last, not again for every input that loads it. The records are kept
// by assignment into a ring made once, so that it takes no memory of an input's own: an input
// that leaves more allocations than it freed makes libFuzzer run it again to look for a leak.
bool NewFileChecked(const Loaded& loaded) {
    constexpr std::size_t kKept = 64;
    static std::array<Loaded, kKept> kept;
    static std::array<std::size_t, kKept> hashes{};
    static std::size_t count = 0;
    const std::size_t hash = HashOf(loaded);
    for (std::size_t i = 0; i < std::min(count, kKept); ++i)
        if (hashes[i] == hash && kept[i] == loaded) return true;
    kept[count % kKept] = loaded;
    hashes[count % kKept] = hash;
    ++count;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The records are kept from input to input, so that their strings keep their buffers: a load
    // sets every field. The parsed file is the input's own, freed with it.
    static Loaded loaded, again;
    IniDocument file;
    file.Parse(text);
    ReadSettings(file, "/prog/", loaded.record, loaded.geometry);
    // A save refuses to replace a file that holds NUL bytes.
    const bool replaceable = text.find('\0') == std::string_view::npos;
    for (const std::string_view before : {text, std::string_view()}) {
        if (!before.empty() && !replaceable) continue;
        if (before.empty() && NewFileChecked(loaded)) continue;
        // SettingsFileText in its two steps, the first on the load's parse of the same bytes.
        std::string saved;
        if (before.empty()) {
            saved = SettingsFileText(before, loaded.record, &loaded.geometry);
        } else {
            SetSettingsKeys(file, loaded.record, &loaded.geometry);
            saved = file.Text();
        }
        if (!(Parse(saved, again) == loaded))
            Require("a save does not load back equal", "Settings");
        // Without geometry (a maximised window) the four window keys keep what the file holds.
        const Loaded& back = Parse(SettingsFileText(before, loaded.record, nullptr), again);
        if (!(back.record == loaded.record))
            Require("a save without geometry does not load back equal", "Settings");
        if (!before.empty() && !(back.geometry == loaded.geometry))
            Require("a save without geometry changed the window keys", "Settings");
    }
    return 0;
}
