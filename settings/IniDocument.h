// The settings file held in memory: section "All" is read and written, everything else in the
// file (other sections and keys, comments) is carried through to the save.
#pragma once

#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include <string>
#include <string_view>

class IniDocument {
  public:
    IniDocument();
    // Takes the file's bytes; a UTF-8 byte-order mark is dropped.
    void Parse(std::string_view text);
    // The value of key in section "All" (keys compare case-insensitively), nullptr when missing.
    const char* Get(const char* key) const;
    // Sets key in section "All", replacing every earlier value of it.
    void Set(const char* key, std::string_view value);
    // The whole file as UTF-8 text without a byte-order mark.
    std::string Text() const;

  private:
    CSimpleIniA ini_;
    // Comment and blank lines after the last entry, which the parser would otherwise drop.
    std::string tail_;
};
