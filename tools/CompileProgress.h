// The small modal box shown while the compiler runs: "Compiling…" and the time gone by. It keeps
// every other window from taking input while the window behind it still repaints, and it closes
// only when the compile ends, never by Esc or its close box.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

class QLabel;

class CompileProgress : public QDialog {
    Q_OBJECT

  public:
    explicit CompileProgress(QWidget* owner);

    // "m:ss" of the time since the box was made.
    QString ElapsedText() const;

  public slots:
    void reject() override {} // the compile decides when the box goes

  private:
    QLabel* elapsed_ = nullptr;
    QElapsedTimer clock_;
    QTimer tick_;
};
