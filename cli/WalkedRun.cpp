#include "cli/WalkedRun.h"

#include "fileio/MappedFile.h"
#include "fileio/NativeHandle.h"

#include <algorithm>
#include <thread>

namespace {

std::size_t Weight(const ItemResult& result) {
    return sizeof(ItemResult) + result.out.size() + result.err.size();
}

} // namespace

WalkedRun::WalkedRun(unsigned threads, std::vector<std::string> extensions, Process process,
                     Emit emit)
    : threads_(std::max(threads, 1u)), extensions_(std::move(extensions)),
      process_(std::move(process)), emit_(std::move(emit)) {}

void WalkedRun::Run(const std::vector<std::string>& paths) {
    // The few PATH arguments are looked at here; every folder is listed on a worker.
    auto add = [&](InputItem item) {
        auto node = std::make_unique<Node>();
        node->item = std::move(item);
        root_.children.push_back(std::move(node));
    };
    auto descend = [&](const std::string& folder) {
        auto node = std::make_unique<Node>();
        node->folder = true;
        node->item.path = folder;
        root_.children.push_back(std::move(node));
    };
    CollectTopInputs(paths, extensions_, add, descend);
    root_.folder = root_.done = true;
    {
        std::lock_guard lock(mutex_);
        places_.push_back({&root_, 0});
        Queue(root_.children);
    }
    std::vector<std::jthread> pool;
    for (unsigned t = 0; t < threads_; ++t) pool.emplace_back([this] { Work(); });
    std::unique_lock lock(mutex_);
    // Nothing to hand on at all (an empty folder) ends the run here.
    HandOn(lock);
    allHandedOn_.wait(lock, [&] { return over_ && !handingOn_; });
}

void WalkedRun::Queue(std::vector<std::unique_ptr<Node>>& nodes) {
    for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) jobs_.push_front(node->get());
}

WalkedRun::Node* WalkedRun::Waiting() {
    while (!places_.empty()) {
        Place& place = places_.back();
        if (place.next == place.folder->children.size()) {
            // Everything below the folder is handed on.
            place.folder->children.clear();
            places_.pop_back();
            continue;
        }
        Node* node = place.folder->children[place.next].get();
        if (!node->folder || !node->done) return node;
        ++place.next;
        places_.push_back({node, 0});
    }
    return nullptr;
}

void WalkedRun::Take(std::size_t count, std::vector<Node*>& taken) {
    if (held_ > kHeldBytes) {
        // Too much is held: only the job the order waits for goes out, so that one slow job
        // does not let the finished output after it pile up.
        Node* waiting = Waiting();
        if (!waiting || waiting->done || waiting->taken) return;
        jobs_.erase(std::find(jobs_.begin(), jobs_.end(), waiting));
        waiting->taken = true;
        taken.push_back(waiting);
        return;
    }
    for (std::size_t k = 0; k < count && !jobs_.empty(); ++k) {
        jobs_.front()->taken = true;
        taken.push_back(jobs_.front());
        jobs_.pop_front();
    }
}

void WalkedRun::Do(Node& node, std::vector<std::unique_ptr<Node>>& found) {
    if (!node.folder) {
        node.result = process_(node.item);
        return;
    }
    auto add = [&](InputItem item) {
        auto child = std::make_unique<Node>();
        child->item = std::move(item);
        found.push_back(std::move(child));
    };
    auto descend = [&](const std::string& folder) {
        auto child = std::make_unique<Node>();
        child->folder = true;
        child->item.path = folder;
        found.push_back(std::move(child));
    };
    CollectFolderInputs(node.item.path, extensions_, add, descend);
}

bool WalkedRun::WaitForWork(std::unique_lock<std::mutex>& lock) {
    ++idle_;
    wakeWorker_.wait(lock, [&] {
        if (over_) return true;
        if (jobs_.empty()) return false;
        if (held_ <= kHeldBytes) return true;
        const Node* waiting = Waiting();
        return waiting && !waiting->done && !waiting->taken;
    });
    --idle_;
    return !over_;
}

void WalkedRun::Finish(std::vector<Node*>& taken,
                       std::vector<std::vector<std::unique_ptr<Node>>>& found) {
    bool queued = false;
    for (std::size_t k = 0; k < taken.size(); ++k) {
        Node& node = *taken[k];
        if (node.folder) {
            node.children = std::move(found[k]);
            Queue(node.children);
            queued = queued || !node.children.empty();
        } else {
            held_ += Weight(*node.result);
        }
        node.done = true;
        found[k].clear();
    }
    taken.clear();
    // A folder's entries are work for every idle worker at once.
    if (queued && idle_ > 0) wakeWorker_.notify_all();
}

void WalkedRun::Work() {
    // Every descriptor a job opens is closed by the job, on this worker: the workers' opens and
    // closes need not wait on each other for the process's one table.
    UseOwnDescriptorTable();
    // The files this worker reads share one buffer, one after another.
    const ThreadReadBuffer reading;
    std::vector<Node*> taken;
    std::vector<std::vector<std::unique_ptr<Node>>> found;
    std::unique_lock lock(mutex_);
    while (WaitForWork(lock)) {
        // A share of what waits, so that small jobs cost one lock for several of them while
        // every worker still gets some.
        Take(std::clamp<std::size_t>(jobs_.size() / threads_, 1, kBatch), taken);
        if (taken.empty()) continue;
        const bool more = !jobs_.empty() && idle_ > 0;
        lock.unlock();
        if (more) wakeWorker_.notify_one();
        found.resize(taken.size());
        for (std::size_t k = 0; k < taken.size(); ++k) Do(*taken[k], found[k]);
        lock.lock();
        Finish(taken, found);
        HandOn(lock);
    }
}

void WalkedRun::HandOn(std::unique_lock<std::mutex>& lock) {
    if (handingOn_) return;
    handingOn_ = true;
    // Every finished result in turn is taken at once and handed on without the lock, so that the
    // workers that finish meanwhile are not kept waiting for it.
    std::vector<ItemResult> ready;
    for (;;) {
        const bool wasFull = held_ > kHeldBytes;
        Node* node = nullptr;
        while ((node = Waiting()) && node->done) {
            ready.push_back(std::move(*node->result));
            node->result.reset();
            held_ -= Weight(ready.back());
            ++places_.back().next;
        }
        if (!node) over_ = true;
        if (ready.empty()) break;
        lock.unlock();
        if (wasFull) wakeWorker_.notify_all();
        for (ItemResult& result : ready) emit_(result);
        ready.clear();
        lock.lock();
    }
    handingOn_ = false;
    if (over_) {
        wakeWorker_.notify_all();
        allHandedOn_.notify_all();
    }
}
