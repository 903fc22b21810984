// The number check as the main window runs it: the scan itself lives in the checking core;
// this file gives it the window's fields, gauge, boxes, clipboard and web site.

#include "check/cp1251.h"
#include "check/number_check.h"
#include "ui/main/form1.h"
#include "ui/main/texts.h"
#include "ui/toolkit/application.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/desktop.h"

using namespace bankolt;

namespace {

class WindowCheckHost : public CheckHost {
public:
    explicit WindowCheckHost(TForm1& form) : form_(form) {}

    std::string enteredNumber() override { return utf8ToCp1251(form_.enteredNumber().toStdString()); }

    void advanceGauge() override { form_.sGauge1->addProgress(1); }

    void showCounterfeit() override {
        showFinalProgress();
        // Owned by the application as a whole, not by the window that was active.
        toolkit::messageBox(nullptr, QString::fromUtf16(texts::kCounterfeit),
                            QString::fromUtf16(texts::kResultCaption), toolkit::MbOk | toolkit::MbIconStop);
    }

    void showNotFound() override {
        showFinalProgress();
        toolkit::applicationMessageBox(QString::fromUtf16(texts::kNotFound),
                                       QString::fromUtf16(texts::kResultCaption),
                                       toolkit::MbOk | toolkit::MbIconExclamation);
    }

    bool askAfterFailure() override {
        showFinalProgress();
        return toolkit::applicationMessageBox(
                   QString::fromUtf16(texts::kFailure), QString::fromUtf16(texts::kUntitledErrorCaption),
                   toolkit::MbYesNo | toolkit::MbIconExclamation) == toolkit::IdYes;
    }

    void copyToClipboard(std::string_view number) override {
        toolkit::setClipboardText(QString::fromStdString(cp1251ToUtf8(number)));
    }

    void openWebSite() override { toolkit::openUrl(QUrl(QString::fromLatin1(texts::kWebSite))); }

    void terminate() override { toolkit::terminate(); }

private:
    // The gauge skips repaints within a frame while it advances; the box comes over the value
    // the scan ended at.
    void showFinalProgress() { form_.sGauge1->paintPending(); }

    TForm1& form_;
};

} // namespace

void TForm1::Test() {
    WindowCheckHost host(*this);
    runCheck(workingFile_.toStdString(), host);
}
