// The members of the narrow (char) SimpleIni reader that zorvane-format calls, compiled in, so the
// server in the extension needs neither Debian's libsimpleini nor, through it, ICU (only the
// wide readers, never used here, convert with ICU).
#define SI_CONVERT_ICU
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

using Ini = CSimpleIniTempl<char, SI_GenericNoCase<char>, SI_ConvertA<char>>;
template Ini::CSimpleIniTempl(bool, bool, bool);
template Ini::~CSimpleIniTempl();
template void Ini::Reset();
template SI_Error Ini::LoadData(const char*, size_t);
template SI_Error Ini::Save(Ini::OutputWriter&, bool) const;
template SI_Error Ini::AddEntry(const char*, const char*, const char*, const char*, bool, bool);
template const Ini::TKeyVal* Ini::GetSection(const char*) const;
template const char* Ini::GetValue(const char*, const char*, const char*, bool*) const;
