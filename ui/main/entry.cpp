// Number entry: the key filters of the two fields, the moves between them, OK and Clear.

#include "check/cp1251.h"
#include "ui/main/main_window.h"
#include "ui/main/texts.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/filtered_line_edit.h"

#include <QLabel>

using namespace bankolt;

namespace {

constexpr unsigned char kEnter = 13;
constexpr unsigned char kCapitalA = 192;   // Windows-1251 "А"; "А".."Я" run to 223
constexpr unsigned char kLowercaseA = 224; // Windows-1251 "а"; "а".."я" run to 255
constexpr unsigned char kDigitZero = '0';
constexpr unsigned char kDigitNine = '9';

// The entry rules are ranges of Windows-1251 codes; a character without one counts as '?',
// which neither rule lets through.
unsigned char windowsCode(char32_t character) {
    return cp1251Code(character).value_or('?');
}

} // namespace

void MainWindow::filterSeriesKey(char32_t character) {
    seriesEdit_->setReadOnly(windowsCode(character) < kLowercaseA);
}

bool MainWindow::isSeriesLetter(char32_t character) {
    return windowsCode(character) >= kCapitalA;
}

bool MainWindow::isCapitalLetter(char32_t character) {
    const unsigned char code = windowsCode(character);
    return code >= kCapitalA && code < kLowercaseA;
}

bool MainWindow::isDigit(char32_t character) {
    const unsigned char code = windowsCode(character);
    return code >= kDigitZero && code <= kDigitNine;
}

void MainWindow::seriesChanged() {
    if (seriesEdit_->text().size() == 2) {
        digitsEdit_->setEnabled(true);
        digitsEdit_->setFocus(Qt::OtherFocusReason);
    } else {
        seriesEdit_->setFocus(Qt::OtherFocusReason);
    }
}

void MainWindow::filterDigitsKey(char32_t character) {
    const unsigned char code = windowsCode(character);
    if (code == kEnter) {
        checkEnteredNumber();
        return;
    }
    digitsEdit_->setReadOnly(!isDigit(character));
}

void MainWindow::digitsChanged() {
    okButton_->setEnabled(true);
}

void MainWindow::setPrompt(const char16_t* prompt) {
    const QString text = QString::fromUtf16(prompt);
    promptLabel_->setText(text);
    promptLabel_->resize(promptLabel_->fontMetrics().horizontalAdvance(text), promptLabel_->height());
}

void MainWindow::checkEnteredNumber() {
    okButton_->setEnabled(false);
    runCheck(enteredNumber());
    resultEdit_->show();
    resultEdit_->setText(enteredNumber());
    setPrompt(texts::kPromptChecked);
    promptLabel_->setBuddy(resultEdit_);
    clearButton_->setFocus(Qt::OtherFocusReason);
    // The result field covers the entry fields. Hidden beneath it, rather than only covered, they
    // are no Tab stops and nothing a screen reader finds until Clear brings them back. Hidden
    // once the focus has left them, so it never passes through another control on its way.
    seriesEdit_->hide();
    digitsEdit_->hide();
}

void MainWindow::clearEntry() {
    // Back before anything gives them the focus.
    seriesEdit_->show();
    digitsEdit_->show();
    seriesEdit_->setText(QString());
    digitsEdit_->setText(QString());
    setPrompt(texts::kPromptCleared);
    promptLabel_->setBuddy(seriesEdit_);
    resultEdit_->hide();
    progressGauge_->setValue(0);
    okButton_->setEnabled(false);
    digitsEdit_->setEnabled(false);
}

QString MainWindow::enteredNumber() const {
    return seriesEdit_->text() + digitsEdit_->text();
}
