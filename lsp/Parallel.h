// The work of a large document split over a few threads of the server's own: one thread per core
// at most, each taking the next piece as it gets free. An exception thrown on one of them comes
// back to the caller, where it is reported as any other.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

// Documents below this size keep the one-thread path: for them the threads cost more than they
// save.
inline constexpr std::size_t kParallelBytes = std::size_t{1} << 20;

// The threads the work of one document goes to at most, the caller's among them.
std::size_t WorkerCount();

// work(k) for every k below count, spread over up to WorkerCount() threads (the caller's among
// them). Once all have stopped, the first exception one of them threw is thrown here.
void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& work);

// make(k, out) for every k below count on other threads, at most window of them made and not yet
// taken; each out is handed to take on the calling thread, in the order of k. The strings are
// used again, empty but with their memory, so that a piece's bytes land on pages touched already.
// An exception from make or take stops the rest and is thrown here.
void ParallelInOrder(std::size_t count, std::size_t window,
                     const std::function<void(std::size_t, std::string&)>& make,
                     const std::function<void(std::string&)>& take);
