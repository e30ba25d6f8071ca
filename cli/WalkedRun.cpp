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
    root_.folder = true;
    root_.done.store(true);
    places_.push_back({&root_, 0});
    {
        std::lock_guard lock(mutex_);
        Queue(root_.children);
    }
    std::vector<std::jthread> pool;
    for (unsigned t = 0; t < threads_; ++t) pool.emplace_back([this] { Work(); });
    // Nothing to hand on at all (an empty folder) ends the run here.
    HandOn();
    std::unique_lock lock(mutex_);
    allHandedOn_.wait(lock, [&] { return over_; });
}

void WalkedRun::Queue(Nodes& nodes) {
    for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) jobs_.push_front(node->get());
}

WalkedRun::Node* WalkedRun::Waiting(std::vector<Nodes>& freed) {
    while (!places_.empty()) {
        Place& place = places_.back();
        if (place.folder->children.size() == place.next) {
            // Everything below the folder is handed on.
            freed.push_back(std::move(place.folder->children));
            places_.pop_back();
            continue;
        }
        Node* node = place.folder->children[place.next].get();
        if (!node->folder || !node->done.load(std::memory_order_acquire)) return node;
        ++place.next;
        places_.push_back({node, 0});
    }
    return nullptr;
}

void WalkedRun::Take(std::size_t count, std::vector<Node*>& taken) {
    if (held_.load() > kHeldBytes) {
        // Too much is held: only the job the order waits for goes out, so that one slow job
        // does not let the finished output after it pile up.
        Node* waiting = waitingFor_;
        if (!waiting || waiting->taken) return;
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

void WalkedRun::Do(Node& node) {
    if (!node.folder) {
        node.result = process_(node.item);
        held_.fetch_add(Weight(*node.result));
        node.done.store(true, std::memory_order_release);
        return;
    }
    auto add = [&](InputItem item) {
        auto child = std::make_unique<Node>();
        child->item = std::move(item);
        node.children.push_back(std::move(child));
    };
    auto descend = [&](const std::string& folder) {
        auto child = std::make_unique<Node>();
        child->folder = true;
        child->item.path = folder;
        node.children.push_back(std::move(child));
    };
    CollectFolderInputs(node.item.path, extensions_, add, descend);
}

bool WalkedRun::WaitForWork(std::unique_lock<std::mutex>& lock) {
    ++idle_;
    wakeWorker_.wait(lock, [&] {
        if (over_) return true;
        if (jobs_.empty()) return false;
        return held_.load() <= kHeldBytes || (waitingFor_ && !waitingFor_->taken);
    });
    --idle_;
    return !over_;
}

void WalkedRun::Work() {
    // Every descriptor a job opens is closed by the job, on this worker: the workers' opens and
    // closes need not wait on each other for the process's one table.
    UseOwnDescriptorTable();
    // The files this worker reads share one buffer, one after another.
    const ThreadReadBuffer reading;
    std::vector<Node*> taken;
    std::vector<Node*> listed; // folders listed, their entries not yet queued
    std::unique_lock lock(mutex_);
    for (;;) {
        // A folder is done only once its entries are queued: until then nothing below it can be
        // handed on, and so nothing there is freed.
        bool queued = false;
        for (Node* folder : listed) {
            Queue(folder->children);
            queued = queued || !folder->children.empty();
            folder->done.store(true, std::memory_order_release);
        }
        const bool listedAny = !listed.empty();
        listed.clear();
        // A folder's entries are work for every idle worker at once.
        if (queued && idle_ > 0) wakeWorker_.notify_all();
        if (listedAny) {
            lock.unlock();
            HandOn();
            lock.lock();
        }
        if (!WaitForWork(lock)) return;
        // A share of what waits, so that small jobs cost one lock for several of them while
        // every worker still gets some.
        Take(std::clamp<std::size_t>(jobs_.size() / threads_, 1, kBatch), taken);
        if (taken.empty()) continue;
        const bool more = !jobs_.empty() && idle_ > 0;
        lock.unlock();
        if (more) wakeWorker_.notify_one();
        bool finished = false;
        for (Node* node : taken) {
            // A file done may be handed on and freed at once by another thread.
            const bool folder = node->folder;
            Do(*node);
            if (folder)
                listed.push_back(node);
            else
                finished = true;
        }
        taken.clear();
        if (finished) HandOn();
        lock.lock();
    }
}

void WalkedRun::HandOn() {
    // The thread handing on looks at the order again once it stops, when a node was done
    // meanwhile: whoever finishes a node either hands it on or leaves it to a thread that
    // will see it. Read-modify-writes on both sides, so that the one that hands on sees every
    // node done before the mark it clears.
    moreDone_.exchange(true);
    std::vector<ItemResult> ready;
    std::vector<Nodes> freed;
    while (moreDone_.load() && !handingOn_.exchange(true)) {
        moreDone_.exchange(false);
        const bool wasFull = held_.load() > kHeldBytes;
        Node* node = nullptr;
        // A folder Waiting stopped at may be listed by now: that is seen on the next look.
        while ((node = Waiting(freed)) && !node->folder &&
               node->done.load(std::memory_order_acquire)) {
            ready.push_back(std::move(*node->result));
            node->result.reset();
            ++places_.back().next;
        }
        std::size_t weight = 0;
        for (const ItemResult& result : ready) weight += Weight(result);
        const bool full = held_.fetch_sub(weight) - weight > kHeldBytes;
        // Past the limit the workers take only the job the order waits for, which they learn
        // here, before the nodes handed on are freed.
        if (wasFull || full || waitingForSet_) {
            {
                std::lock_guard lock(mutex_);
                waitingFor_ = full ? node : nullptr;
            }
            waitingForSet_ = full;
            wakeWorker_.notify_all();
        }
        for (ItemResult& result : ready) emit_(result);
        ready.clear();
        freed.clear();
        if (!node) {
            {
                std::lock_guard lock(mutex_);
                over_ = true;
            }
            wakeWorker_.notify_all();
            allHandedOn_.notify_all();
        }
        handingOn_.store(false);
    }
}
