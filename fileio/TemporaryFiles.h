// The temporary files of atomic writes: their names, which carry the writing process's id, the
// removal of those a process that ended left behind, and their removal when a signal ends the
// program.
#pragma once

#include <string>

// "FOLDER.BASE.zorvane-PID-N": hidden beside the file BASE in FOLDER (empty or ending in '/'),
// with this process's id and a number of its own.
std::string TemporaryName(const std::string& folder, const std::string& base);

// Removes the .BASE.zorvane-PID-N files in folder of processes that no longer run: regular
// files with one link, owned by this user (any owner for root, whose writes may keep a file's
// owner). A temporary of a running process, and anything else, stays. A folder swept less than
// a second ago is left alone, so that writing every file of a large folder stays linear.
void RemoveStaleTemporaries(const std::string& folder);

// A temporary file that a signal handled by RemoveTemporariesOnSignals removes. Registering
// copies the path into a fixed table (a path of 4096 bytes or more, or a full table, is
// simply not registered); the destructor or Release takes it out again.
class SignalRemoval {
  public:
    SignalRemoval() = default;
    explicit SignalRemoval(const std::string& path);
    ~SignalRemoval() { Release(); }
    SignalRemoval(const SignalRemoval&) = delete;
    SignalRemoval& operator=(const SignalRemoval&) = delete;
    SignalRemoval(SignalRemoval&& other) noexcept : slot_(other.slot_) { other.slot_ = -1; }
    SignalRemoval& operator=(SignalRemoval&& other) noexcept;

    void Release();

  private:
    int slot_ = -1;
};

// While one lives, SIGINT, SIGTERM and SIGHUP wait until it is gone: a file being written in
// place is not left half old, half new by them.
class SignalsHeld {
  public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;
};

// For a command-line program: SIGINT, SIGTERM and SIGHUP (those not ignored when it started)
// remove every registered temporary file, then end the program as the signal would have.
void RemoveTemporariesOnSignals();
