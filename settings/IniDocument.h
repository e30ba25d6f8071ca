// The settings file held in memory: section "All" is read and written, everything else in the
// file (other sections and keys, comments) is carried through to the save.
#pragma once

#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include <string>
#include <string_view>

// Keys and section names compare as SimpleIni's own case-blind order does (ASCII letters
// without case, byte by byte as char), in a loop that skips the case folding where the bytes
// are equal.
struct IniNoCase {
    bool operator()(const char* left, const char* right) const;
};
using IniFile = CSimpleIniTempl<char, IniNoCase, SI_ConvertA<char>>;

class IniDocument {
  public:
    IniDocument();
    // Takes the file's bytes; a UTF-8 byte-order mark is dropped.
    void Parse(std::string_view text);
    // The value of key in section "All" (keys compare case-insensitively), nullptr when missing.
    const char* Get(const char* key) const;
    // Get of count keys at once, given in the section's order (IniNoCase): values[i] is the value
    // of keys[i].
    void GetSorted(const char* const* keys, const char** values, size_t count) const;
    // Sets key in section "All", replacing every earlier value of it.
    void Set(const char* key, std::string_view value);
    // The whole file as UTF-8 text without a byte-order mark.
    std::string Text() const;

  private:
    IniFile ini_;
    // Section "All", looked up once rather than for every key; nullptr while the file has none.
    // Its entry stays where it is until the next Parse.
    const IniFile::TKeyVal* all_ = nullptr;
    // Comment and blank lines after the last entry, which the parser would otherwise drop.
    std::string tail_;
    // The value being set, NUL-terminated for SimpleIni; kept so that its buffer is reused.
    std::string value_;
    // Bytes parsed and set so far: what the text will about come to.
    size_t size_ = 0;
};

// What Set and Text make of a new, empty file, without the library: section "All", then a line
// for each key in the order set. Each key must be new to the file.
class NewIniText {
  public:
    NewIniText();
    // The key's line; its value ends at a NUL, as the library takes it.
    void Add(const char* key, std::string_view value);
    std::string Take() { return std::move(text_); }

  private:
    std::string text_;
};
