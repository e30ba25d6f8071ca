// The small box shown while the compiler runs: "Compiling…", the time gone by and Cancel.
// While it is up, the controls of the window it belongs to take no input; that window still
// repaints, resizes and takes its close box, so a compile never holds the window hostage.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;

class CompileProgress : public QDialog {
    Q_OBJECT

  public:
    // cancel runs once, at the first Cancel, Esc or close box; the box stays up, saying that the
    // compile is being cancelled, until whoever runs the compile closes it.
    CompileProgress(QWidget* owner, std::function<void()> cancel);
    ~CompileProgress() override;

    // "m:ss" of the time since the box was made.
    QString ElapsedText() const;
    // Whether Cancel (or Esc, or the close box) was used.
    bool CancelAsked() const { return cancelAsked_; }

  public slots:
    // Asks for the cancel; the box goes only when the compile has ended.
    void reject() override;

  private:
    void HoldOffOwnerInput(QWidget* owner);

    std::function<void()> cancel_;
    bool cancelAsked_ = false;
    QLabel* compiling_ = nullptr;
    QLabel* elapsed_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QElapsedTimer clock_;
    QTimer tick_;
    std::vector<QPointer<QWidget>> heldOff_; // the owner's controls this box disabled
    QPointer<QWidget> ownerFocus_;
};
