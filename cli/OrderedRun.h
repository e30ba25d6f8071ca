// Runs independent jobs on worker threads and hands their results on in job order.
#pragma once

#include "cli/ProcessInput.h"

#include <cstddef>
#include <functional>

// work(i) runs for every i in [0, count) on up to `threads` threads; emit gets the results on the
// calling thread strictly in index order, each as soon as it and all before it are done. Workers
// stay at most a few jobs ahead of emit, so finished output does not pile up in memory.
void RunInOrder(std::size_t count, unsigned threads,
                const std::function<ItemResult(std::size_t)>& work,
                const std::function<void(ItemResult&)>& emit);
