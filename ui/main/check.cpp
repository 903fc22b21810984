// The number check as the main window runs it: the scan itself lives in the checking core;
// this file hands it the entered number and gives it the window's gauge, boxes, clipboard and
// web site.

#include "check/cp1251.h"
#include "check/number_check.h"
#include "check/number_list.h"
#include "ui/main/main_window.h"
#include "ui/main/texts.h"
#include "ui/toolkit/application.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/desktop.h"
#include "ui/toolkit/message_box.h"

using namespace bankolt;

namespace {

class WindowCheckHost : public CheckHost {
public:
    WindowCheckHost(const QString& number, toolkit::ThrottledProgressBar& gauge)
        : number_(number), gauge_(gauge) {}

    void advanceGauge() override { gauge_.addProgress(1); }

    void showCounterfeit() override {
        showFinalProgress();
        // Owned by the application as a whole, not by the window that was active.
        toolkit::messageBox(nullptr, QString::fromUtf16(texts::kCounterfeit),
                            QString::fromUtf16(texts::kResultCaption), toolkit::BoxButtons::Ok,
                            toolkit::BoxIcon::Stop);
    }

    void showNotFound() override {
        showFinalProgress();
        toolkit::activeWindowMessageBox(QString::fromUtf16(texts::kNotFound),
                                        QString::fromUtf16(texts::kResultCaption), toolkit::BoxButtons::Ok,
                                        toolkit::BoxIcon::Exclamation);
    }

    bool askAfterFailure() override {
        showFinalProgress();
        return toolkit::activeWindowMessageBox(
                   QString::fromUtf16(texts::kFailure), QString::fromUtf16(texts::kUntitledErrorCaption),
                   toolkit::BoxButtons::YesNo, toolkit::BoxIcon::Exclamation) == toolkit::BoxAnswer::Yes;
    }

    void copyNumberToClipboard() override { toolkit::setClipboardText(number_); }

    void openWebSite() override { toolkit::openUrl(QUrl(QString::fromLatin1(texts::kWebSite))); }

    void terminate() override { toolkit::terminate(); }

private:
    // The gauge skips repaints within a frame while it advances; the box comes over the value
    // the scan ended at.
    void showFinalProgress() { gauge_.paintPending(); }

    QString number_;
    toolkit::ThrottledProgressBar& gauge_;
};

} // namespace

void MainWindow::runCheck(const QString& number) {
    WindowCheckHost host(number, *progressGauge_);
    bankolt::runCheck(workingFile_, numberList(), utf8ToCp1251(number.toStdString()), host);
}
