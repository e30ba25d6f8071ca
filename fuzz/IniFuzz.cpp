// The settings file: any bytes load without harm, and a save of what was loaded (into the file
// as it stood, and into a new file) loads back equal.
#include "fuzz/FuzzCheck.h"
#include "settings/Settings.h"

namespace {

struct Loaded {
    SettingsRecord record;
    WindowGeometry geometry;
    bool operator==(const Loaded&) const = default;
};

Loaded Parse(std::string_view text) {
    Loaded l;
    ParseSettings(text, "/prog/", l.record, l.geometry);
    return l;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Loaded loaded = Parse(text);
    // A save refuses to replace a file that holds NUL bytes.
    const bool replaceable = text.find('\0') == std::string_view::npos;
    for (const std::string_view before : {text, std::string_view()}) {
        if (!before.empty() && !replaceable) continue;
        const std::string saved = SettingsFileText(before, loaded.record, &loaded.geometry);
        if (!(Parse(saved) == loaded)) Require("a save does not load back equal", "Settings");
        // Without geometry (a maximised window) the four window keys keep what the file holds.
        const Loaded back = Parse(SettingsFileText(before, loaded.record, nullptr));
        if (!(back.record == loaded.record))
            Require("a save without geometry does not load back equal", "Settings");
        if (!before.empty() && !(back.geometry == loaded.geometry))
            Require("a save without geometry changed the window keys", "Settings");
    }
    return 0;
}
