// A main window built in-process over a temporary program folder and settings file.
#pragma once

#include "app/MainWindow.h"
#include "editor/SciOps.h"
#include "settings/Settings.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>

// Readable failure messages for Qt strings.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        folder_ = dir_.path().toStdString() + "/";
        ini_ = folder_ + "zorvane.ini";
        QDir().mkpath(dir_.filePath("files"));
        // The question about unsaved changes is answered as the test says; one the test did not
        // expect fails the test and is cancelled, instead of waiting for ever.
        questionPoll_.setInterval(10);
        QObject::connect(&questionPoll_, &QTimer::timeout, [this] { AnswerQuestion(); });
        questionPoll_.start();
    }

    // From now on the question "The text of NAME has changed. Save it?" is answered with button;
    // QMessageBox::Escape presses the Esc key in it.
    void AnswerQuestionsWith(QMessageBox::StandardButton button) { answer_ = button; }
    // How often the question came up, and its last text.
    int questionsAsked_ = 0;
    QString lastQuestion_;

    void WriteFile(const std::string& relative, const std::string& bytes) {
        QFile file(QString::fromStdString(folder_ + relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    // Settings file of section "All" holding the given lines ("Key=value\n" each).
    void WriteIni(const std::string& lines) { WriteFile("zorvane.ini", "[All]\n" + lines); }
    // The document the window loads at start-up (the default FileName).
    void WriteSample(const std::string& bytes) { WriteFile("files/sample.bas", bytes); }

    MainWindow& Open() {
        window_ = std::make_unique<MainWindow>(ini_, folder_);
        return *window_;
    }
    // Shows the window, waits until it is active and lets the posted start-up requests run.
    MainWindow& OpenShown() {
        Open();
        return Show();
    }
    MainWindow& Show() {
        window_->show();
        window_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        QCoreApplication::processEvents();
        return *window_;
    }

    // Whether the work folder beside the program holds nothing: no tool command wrote into it.
    bool WorkFolderEmpty() const {
        const QDir work(QString::fromStdString(folder_ + "tempfiles"));
        return work.exists() && work.isEmpty();
    }

    std::string Text() const { return SCI_GetText(window_->hSci); }
    std::string ReadFile(const std::string& relative) const {
        QFile file(QString::fromStdString(folder_ + relative));
        if (!file.open(QIODevice::ReadOnly)) return {};
        return file.readAll().toStdString();
    }

    // What the settings file holds now: the record and the window rectangle.
    std::pair<SettingsRecord, QRect> Saved() const {
        SettingsRecord record;
        WindowGeometry g;
        LoadSettings(ini_, folder_, record, g);
        return {record, QRect(g.Left, g.Top, g.Width, g.Height)};
    }

    void AnswerQuestion() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || box->button(QMessageBox::Discard) == nullptr) return;
        ++questionsAsked_;
        lastQuestion_ = box->text();
        if (answer_ == QMessageBox::NoButton) {
            ADD_FAILURE() << "unexpected question: " << box->text().toStdString();
            box->button(QMessageBox::Cancel)->click();
            return;
        }
        if (answer_ == QMessageBox::Escape)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->button(answer_)->click();
    }

    QTimer questionPoll_;
    QMessageBox::StandardButton answer_ = QMessageBox::NoButton;
    QTemporaryDir dir_;
    std::string folder_;
    std::string ini_;
    std::unique_ptr<MainWindow> window_;
};

// Catches what the program hands to the desktop to open (QDesktopServices::openUrl).
class UrlCatcher : public QObject {
    Q_OBJECT
  public:
    explicit UrlCatcher(const QString& scheme) : scheme_(scheme) {
        QDesktopServices::setUrlHandler(scheme_, this, "Open");
    }
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(scheme_); }
    QList<QUrl> opened;
  public slots:
    void Open(const QUrl& url) { opened.append(url); }

  private:
    QString scheme_;
};

// Runs action, which opens a modal message box, and closes that box; returns its title and text.
struct BoxSeen {
    bool shown = false;
    QString title;
    QString text;
    QString informative;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};
inline BoxSeen CloseNextMessageBox(const std::function<void()>& action) {
    BoxSeen seen;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The question about unsaved changes is the fixture's to answer.
        if (box != nullptr && box->button(QMessageBox::Discard) == nullptr) {
            seen.shown = true;
            seen.title = box->windowTitle();
            seen.text = box->text();
            seen.informative = box->informativeText();
            seen.icon = box->icon();
            box->done(QMessageBox::Ok);
        }
    });
    poll.start();
    QTimer::singleShot(5000, &poll, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    action();
    poll.stop();
    return seen;
}

// Runs action, which opens a modal message box, and presses button in it; returns what it showed.
inline BoxSeen PressInNextMessageBox(const std::function<void()>& action,
                                     QMessageBox::StandardButton button) {
    BoxSeen seen;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || seen.shown || box->button(QMessageBox::Discard) != nullptr) return;
        seen = {true, box->windowTitle(), box->text(), box->informativeText(), box->icon()};
        if (QAbstractButton* pressed = box->button(button))
            pressed->click();
        else
            box->done(QMessageBox::Cancel);
    });
    poll.start();
    QTimer::singleShot(5000, &poll, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    action();
    return seen;
}

// Types name into a file dialog's name box, as a user would. The dialog reads its folder in the
// background and then selects the preset file in its list, and a file selected in the list wins
// over the typed name; so the name is typed once the folder is read, over an empty selection.
inline void TypeFileName(QFileDialog& dialog, const QString& name) {
    auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit");
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (edit == nullptr || model == nullptr) return dialog.selectFile(name);
    const QString folder = dialog.directory().absolutePath();
    bool loaded = false;
    const QMetaObject::Connection watch =
        QObject::connect(model, &QFileSystemModel::directoryLoaded, &dialog,
                         [&](const QString& path) { loaded = loaded || path == folder; });
    (void)QTest::qWaitFor([&] { return loaded || model->rowCount(model->index(folder)) > 0; },
                          2000);
    QObject::disconnect(watch);
    QCoreApplication::processEvents();
    for (auto* view : dialog.findChildren<QAbstractItemView*>()) view->clearSelection();
    edit->setText(name);
}

// Runs action, which opens a modal dialog of type Dialog, and hands that dialog to drive once
// (to fill it in and accept or reject it). Returns whether such a dialog was seen.
template <typename Dialog>
bool DriveNextModal(const std::function<void()>& action,
                    const std::function<void(Dialog&)>& drive) {
    bool seen = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (seen) return;
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            seen = true;
            drive(*dialog);
        }
    });
    poll.start();
    QTimer::singleShot(5000, &poll, [&] {
        if (seen) return;
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    action();
    poll.stop();
    return seen;
}
