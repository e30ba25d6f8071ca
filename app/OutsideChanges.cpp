#include "app/OutsideChanges.h"

#include "app/Document.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace {

enum class Answer { Overwrite, SaveAs, Cancel };

// "NAME was changed by another program since it was opened. Overwrite it?", or for a deleted
// file "NAME was deleted by another program. Save it again?"; Cancel (also Esc) writes nothing.
Answer AskOverwrite(Document& doc, const std::string& path, bool deleted) {
    const QString name = ShownPath(path);
    QMessageBox box(
        QMessageBox::Warning, QStringLiteral("Zorvane"),
        deleted ? QStringLiteral("%1 was deleted by another program. Save it again?").arg(name)
                : QStringLiteral("%1 was changed by another program since it was "
                                 "opened. Overwrite it?")
                      .arg(name),
        QMessageBox::NoButton, doc.Owner());
    box.setTextFormat(Qt::PlainText);
    QPushButton* write = box.addButton(
        deleted ? QStringLiteral("Save") : QStringLiteral("Overwrite"), QMessageBox::AcceptRole);
    QPushButton* saveAs = box.addButton(QStringLiteral("Save As\u2026"), QMessageBox::ActionRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    // Enter does not throw away the other program's version.
    box.setDefaultButton(deleted ? write : cancel);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == write) return Answer::Overwrite;
    if (box.clickedButton() == saveAs) return Answer::SaveAs;
    return Answer::Cancel;
}

bool AskReload(Document& doc, const std::string& path) {
    QMessageBox box(
        QMessageBox::Question, QStringLiteral("Zorvane"),
        QStringLiteral("%1 was changed by another program. Reload it?").arg(ShownPath(path)),
        QMessageBox::Yes | QMessageBox::No, doc.Owner());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void TellDeleted(Document& doc, const std::string& path) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Zorvane"),
                    QStringLiteral("%1 was deleted by another program.").arg(ShownPath(path)),
                    QMessageBox::Ok, doc.Owner());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// The document holds path as it was then, unchanged since.
bool HoldsAsOnDisk(const Document& doc, const std::string& path) {
    const FileStamp* own = doc.OwnStamp(path);
    return own && StandsAsStamped(path, *own);
}

} // namespace

namespace {

enum class BeforeWrite { Write, LookAgain, SaveAs, Cancel };

// When the file is no longer as expected, the user's answer; an Overwrite expects the file as it
// was shown to the user, which the caller looks at again.
BeforeWrite AskWhenChanged(Document& doc, const std::string& path,
                           std::optional<std::optional<FileStamp>>& expected) {
    if (!expected) return BeforeWrite::Write;
    const auto now = FileOnDisk(path);
    if (!now || *now == *expected) return BeforeWrite::Write;
    doc.SetAnswered(*now); // told now: the focus does not ask about it again
    switch (AskOverwrite(doc, path, !now->has_value())) {
    case Answer::Overwrite: expected = now; return BeforeWrite::LookAgain;
    case Answer::SaveAs: return BeforeWrite::SaveAs;
    case Answer::Cancel: break;
    }
    return BeforeWrite::Cancel;
}

} // namespace

bool SaveTo(Document& doc, const std::string& path) {
    // What the file must still be for the write to go ahead: the document's own file as it was
    // loaded or saved, or after the user's answer as it was shown to the user. Any other path
    // is written whatever it holds; the Save As dialog asked before an existing file.
    std::optional<std::optional<FileStamp>> expected;
    if (const FileStamp* own = doc.OwnStamp(path)) expected.emplace(*own);
    for (;;) {
        switch (AskWhenChanged(doc, path, expected)) {
        case BeforeWrite::Write: break;
        case BeforeWrite::LookAgain: continue;
        case BeforeWrite::SaveAs: return SaveAsFile(doc);
        case BeforeWrite::Cancel: return false;
        }
        // A deleted file the user makes again: there is nothing left to compare with.
        const FileStamp* since = expected && expected->has_value() ? &**expected : nullptr;
        const auto error = SaveFile(doc, path, since);
        if (!error) return true;
        if (SaveCancelled(*error)) return false;
        // Changed between the look above and the write (only a write given since can find
        // that): ask about what is there now, when the change can be seen, so that a refusal
        // whose cause the look misses ends here.
        if (error->refusal == FileError::Refusal::Changed && since) {
            const auto now = FileOnDisk(path);
            if (now && *now != *expected) continue;
        }
        ReportSaveError(doc.Owner(), *error);
        return false;
    }
}

void CheckOutsideChange(Document& doc) {
    // One question at a time: the window gets the focus back each time a box closes.
    static bool checking = false;
    if (checking || QApplication::activeModalWidget() != nullptr) return;
    if (doc.FileName().empty() || !doc.Stamp()) return;
    const std::string path = doc.FileName();
    const auto now = FileOnDisk(path);
    if (!now || *now == doc.Stamp() || doc.Answered() == now) return;
    checking = true;
    struct Done {
        ~Done() { checking = false; }
    } done;
    doc.SetAnswered(*now);
    if (!now->has_value()) return TellDeleted(doc, path);
    if (!AskReload(doc, path) || !SaveChangesFirst(doc)) return;
    // The question's Save may have put this text in the file's place (Overwrite): the document
    // already is what the file holds, and a load would only take its undo history.
    if (HoldsAsOnDisk(doc, path)) return;
    if (const auto error = LoadFile(doc, path, MissingFile::Fail))
        ReportOpenError(doc.Owner(), *error);
}
