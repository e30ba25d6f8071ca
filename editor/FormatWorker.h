// The one thread the window's large Formats run on. It is started by the first of them and then
// waits for the next, so that a Format pays no thread start and its pass runs on a thread whose
// heap and caches are still warm from the one before.
#pragma once

#include <functional>

// Runs job on the worker thread, after any job posted before it. Throws std::system_error when
// the thread cannot be started (the next call tries again).
void PostFormatJob(std::function<void()> job);
