// Walks the PATH arguments and formats what it finds on worker threads, folders listed there
// too, and hands the results on in the order a walk on one thread would give them.
#pragma once

#include "cli/ProcessInput.h"

#include <atomic>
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

    // emit gets every result strictly in the walk's order, one call at a time, on whichever
    // thread finds the result next in turn finished.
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
        bool taken = false;            // a worker has it (under the lock)
        std::atomic<bool> done{false}; // result, or children, set and not changed again
        InputItem item;                // the input; a folder's path in item.path
        std::optional<ItemResult> result;
        std::vector<std::unique_ptr<Node>> children;
    };
    struct Place {
        Node* folder;
        std::size_t next;
    };
    using Nodes = std::vector<std::unique_ptr<Node>>;

    void Work();
    // Waits, holding lock, until there is work to take; false when the run is over.
    bool WaitForWork(std::unique_lock<std::mutex>& lock);
    // Takes up to count jobs into taken, lock held.
    void Take(std::size_t count, std::vector<Node*>& taken);
    // Processes a file (done then) or lists a folder into its children (done once they are
    // queued).
    void Do(Node& node);
    // Hands on the finished results in order, on any thread, without the lock; when another
    // thread is doing it, that one goes on with what this thread finished.
    void HandOn();
    // The node the order waits for, or none when every result is handed on; the entries of the
    // folders passed go to freed. Only for the thread handing on.
    Node* Waiting(std::vector<Nodes>& freed);
    // Queues the entries of a folder just listed ahead of the rest, in their order, so that
    // the jobs go out near the order their results are wanted in. Lock held.
    void Queue(Nodes& nodes);

    unsigned threads_;
    std::vector<std::string> extensions_;
    Process process_;
    Emit emit_;

    // The lock is for the jobs only: a finished file is handed on without it.
    std::mutex mutex_;
    std::condition_variable wakeWorker_;
    std::condition_variable allHandedOn_;
    std::deque<Node*> jobs_;     // not yet taken
    Node* waitingFor_ = nullptr; // while too much is held: the job the order waits for
    unsigned idle_ = 0;          // workers waiting for a job
    bool over_ = false;          // every result is handed on

    // Handing on: one thread at a time, the one that set handingOn_.
    Node root_;
    std::vector<Place> places_; // where the order stands: the folders entered, innermost last
    bool waitingForSet_ = false;
    std::atomic<bool> handingOn_{false};
    std::atomic<bool> moreDone_{false}; // a node was done since the order was last looked at
    std::atomic<std::size_t> held_{0};  // bytes of finished results not yet handed on
};
