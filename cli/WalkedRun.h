// Walks the PATH arguments and formats what it finds on worker threads, folders listed there
// too, and hands the results on in the order a walk on one thread would give them.
#pragma once

#include "cli/ProcessInput.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class WalkedRun {
  public:
    using Process = std::function<ItemResult(const InputItem&)>;
    using Emit = std::function<void(ItemResult&)>;

    // Finished results not yet handed on are held up to about this many bytes; past it the
    // workers take only the job whose result is next in turn.
    static constexpr std::size_t kHeldBytes = std::size_t{64} << 20;

    // emit gets every result strictly in the walk's order, one call at a time, on the worker
    // that finished the result next in turn.
    WalkedRun(unsigned threads, std::vector<std::string> extensions, Process process, Emit emit);
    WalkedRun(const WalkedRun&) = delete;
    WalkedRun& operator=(const WalkedRun&) = delete;

    // Walks paths as CollectInputs does (without uniqueFiles) and returns when every result is
    // handed on.
    void Run(const std::vector<std::string>& paths);

  private:
    static constexpr std::size_t kBatch = 16;

    // One place in the walk's order: an input to process, or a folder whose entries take its
    // place once it is listed.
    struct Node {
        bool folder = false;
        bool taken = false; // a worker has it
        bool done = false;  // processed, or listed
        InputItem item;     // the input; a folder's path in item.path
        std::optional<ItemResult> result;
        std::vector<std::unique_ptr<Node>> children;
    };
    struct Place {
        Node* folder;
        std::size_t next;
    };

    void Work();
    // Waits, holding lock, until there is work to take; false when the run is over.
    bool WaitForWork(std::unique_lock<std::mutex>& lock);
    // With the lock held: the taken jobs' results and folder entries go into the tree.
    void Finish(std::vector<Node*>& taken, std::vector<std::vector<std::unique_ptr<Node>>>& found);
    // Takes up to count jobs into taken, lock held.
    void Take(std::size_t count, std::vector<Node*>& taken);
    void Do(Node& node, std::vector<std::unique_ptr<Node>>& found);
    // Hands on the finished results in order, lock held on entry and on return; does nothing
    // while another thread does it.
    void HandOn(std::unique_lock<std::mutex>& lock);
    // The node the order waits for, or none when every result is handed on. Lock held.
    Node* Waiting();
    // Queues the entries of a folder just listed ahead of the rest, in their order, so that
    // the jobs go out near the order their results are wanted in. Lock held.
    void Queue(std::vector<std::unique_ptr<Node>>& nodes);

    unsigned threads_;
    std::vector<std::string> extensions_;
    Process process_;
    Emit emit_;
    std::mutex mutex_;
    std::condition_variable wakeWorker_;
    std::condition_variable allHandedOn_;
    Node root_;
    std::vector<Place> places_; // where the order stands: the folders entered, innermost last
    std::deque<Node*> jobs_;    // not yet taken
    std::size_t held_ = 0;      // bytes of finished results not yet handed on
    unsigned idle_ = 0;         // workers waiting for a job
    bool handingOn_ = false;    // a thread is in HandOn
    bool over_ = false;         // every result is handed on
};
