// The system's handle of an open file: a descriptor on POSIX, a HANDLE on Windows.
#pragma once

#ifdef _WIN32
using NativeHandle = void*;
inline constexpr NativeHandle kNoHandle = nullptr;
#else
using NativeHandle = int;
inline constexpr NativeHandle kNoHandle = -1;
#endif

NativeHandle StandardInputHandle();
NativeHandle StandardOutputHandle();
NativeHandle StandardErrorHandle();

// Closes a handle the file layer opened, where a failure to close has nothing left to report:
// a file only read, or a temporary given up.
void CloseNative(NativeHandle handle);

// Puts the C runtime's standard streams into binary mode, so that nothing written through them
// gains a CR and standard input does not end at a Ctrl+Z; nothing to do on POSIX.
void UseBinaryStandardStreams();
