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

// Gives the calling thread a descriptor table of its own, a copy of the process's (standard
// input, output and error stay usable), so that the opens and closes of many threads at once do
// not all take the one lock the kernel keeps for the shared table. From then on a descriptor this
// thread opens is seen by no other thread, and one another thread opens is not seen here: only
// for a worker that closes every descriptor it opens before it hands its results on. Linux
// only; elsewhere, or where the system refuses it, the table stays shared, which is as correct.
// True when the thread has a table of its own now.
bool UseOwnDescriptorTable();
