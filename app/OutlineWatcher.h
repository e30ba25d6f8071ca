// Keeps the fold margin and the procedure list current with the text: after a pause in the
// typing the engine's outline is built from a copy of the text on a worker thread, and its folds
// and procedures are put in place when it is done, so no keystroke waits for it.
#pragma once

#include "app/LoadedText.h"
#include "editor/OutlineView.h"
#include "editor/SciOps.h"

#include <QObject>
#include <QTimer>

#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

class OutlineWatcher : public QObject {
    Q_OBJECT

  public:
    OutlineWatcher(SciHandle hSci, QObject* parent);
    ~OutlineWatcher() override;

    const std::vector<ProcedureEntry>& Entries() const { return entries_; }
    // Builds the outline now and waits for it (tests, and a command that needs it current).
    void UpdateNow();
    // Starts a build on the worker now, without the pause (a document just loaded).
    void StartNow();
    // The editor's text as it stands now, for the next build to take instead of a copy; a
    // change of the text before that build drops it.
    void Offer(LoadedText text);
    // The pause in the typing after which the outline is built again.
    static constexpr int kPauseMs = 300;

  signals:
    void Updated();

  private:
    void Start();
    void Apply(std::shared_ptr<const Outline> outline, unsigned generation);
    LoadedText TakeText();

    SciHandle hSci_;
    QTimer pause_;
    unsigned generation_ = 0; // counts the changes of the text
    bool running_ = false;
    bool again_ = false; // the text changed while the worker ran
    std::vector<ProcedureEntry> entries_;
    std::optional<std::pair<unsigned, LoadedText>> offered_; // the text and its generation
    std::jthread worker_;
};
