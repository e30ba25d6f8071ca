#include "app/OutlineWatcher.h"

#include "editor/SciFolds.h"
#include "editor/SciSignals.h"

#include <QCoreApplication>
#include <QPointer>
#include <Qsci/qsciscintillabase.h>

#include <utility>

OutlineWatcher::OutlineWatcher(SciHandle hSci, QObject* parent) : QObject(parent), hSci_(hSci) {
    pause_.setSingleShot(true);
    pause_.setInterval(kPauseMs);
    connect(&pause_, &QTimer::timeout, this, &OutlineWatcher::Start);
    if (hSci_ == nullptr) return;
    connect(hSci_, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int, int type, const char*, int, int, int, int, int, int, int) {
                if ((type & (QsciScintillaBase::SC_MOD_INSERTTEXT |
                             QsciScintillaBase::SC_MOD_DELETETEXT)) == 0)
                    return;
                ++generation_;
                pause_.start();
            });
    // A load, a Format or a Quote changes the text without the change events.
    WhenTextChangesQuietly(hSci_, this, [this] {
        ++generation_;
        pause_.start();
    });
}

OutlineWatcher::~OutlineWatcher() {
    if (worker_.joinable()) worker_.join();
}

void OutlineWatcher::Start() {
    if (running_) {
        again_ = true;
        return;
    }
    if (worker_.joinable()) worker_.join();
    running_ = true;
    again_ = false;
    const unsigned generation = generation_;
    // The worker reads its own copy; the editor's text may change while it runs.
    worker_ = std::jthread([this, generation, text = TakeText()] {
        std::shared_ptr<const Outline> outline;
        try {
            outline = std::make_shared<const Outline>(BuildOutline(text.text));
        } catch (...) {
            // Out of memory on a huge text: the margin keeps its last folds.
        }
        // The watcher joins the worker before it goes, so it still lives here.
        QMetaObject::invokeMethod(
            this, [this, outline, generation] { Apply(outline, generation); },
            Qt::QueuedConnection);
    });
}

void OutlineWatcher::Apply(std::shared_ptr<const Outline> outline, unsigned generation) {
    running_ = false;
    // A result of an older text would put the folds on the wrong lines: the newer one follows.
    if (generation != generation_ || again_) {
        pause_.start();
        return;
    }
    if (!outline) return;
    SCI_ApplyFoldLevels(hSci_,
                        FoldLevels(*outline, static_cast<std::size_t>(SCI_GetLineCount(hSci_))));
    entries_ = Procedures(*outline);
    emit Updated();
}

void OutlineWatcher::StartNow() {
    pause_.stop();
    Start();
}

void OutlineWatcher::Offer(LoadedText text) {
    offered_.emplace(generation_, std::move(text));
}

LoadedText OutlineWatcher::TakeText() {
    std::optional<std::pair<unsigned, LoadedText>> offered = std::exchange(offered_, {});
    if (offered && offered->first == generation_) return std::move(offered->second);
    auto copy = std::make_shared<const std::string>(SCI_GetText(hSci_));
    return {copy, *copy};
}

void OutlineWatcher::UpdateNow() {
    pause_.stop();
    if (worker_.joinable()) worker_.join();
    QCoreApplication::sendPostedEvents(this);
    running_ = false;
    const Outline outline = BuildOutline(TakeText().text);
    SCI_ApplyFoldLevels(hSci_,
                        FoldLevels(outline, static_cast<std::size_t>(SCI_GetLineCount(hSci_))));
    entries_ = Procedures(outline);
    emit Updated();
}
