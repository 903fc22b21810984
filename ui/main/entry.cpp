// Number entry: the key filters of the two fields, the moves between them, OK and Clear.

#include "ui/main/form1.h"
#include "ui/main/texts.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/edit.h"

using namespace bankolt;

namespace {
constexpr quint8 kEnter = 13;
constexpr quint8 kLowercaseA = 224; // Windows-1251 "а"; "а".."я" run to 255
constexpr quint8 kDigitZero = '0';
constexpr quint8 kDigitNine = '9';
} // namespace

void TForm1::sEdit1KeyPress(quint8& key) {
    sEdit1->setReadOnly(key < kLowercaseA);
}

void TForm1::sEdit1Change() {
    if (sEdit1->text().size() == 2) {
        sEdit2->setEnabled(true);
        sEdit2->setFocus(Qt::OtherFocusReason);
    } else {
        sEdit1->setFocus(Qt::OtherFocusReason);
    }
}

void TForm1::sEdit2KeyPress(quint8& key) {
    if (key == kEnter) {
        sBitBtn1Click();
        return;
    }
    sEdit2->setReadOnly(key < kDigitZero || key > kDigitNine);
}

void TForm1::sEdit2Change() {
    sBitBtn1->setEnabled(true);
}

void TForm1::sBitBtn1Click() {
    sBitBtn1->setEnabled(false);
    Test();
    sEdit3->show();
    sEdit3->setText(enteredNumber());
    sLabel1->setCaption(QString::fromUtf16(texts::kPromptChecked));
    // The label now names the result field; the entry fields beneath keep their own names.
    sLabel1->setBuddy(sEdit3);
    sBitBtn2->setFocus(Qt::OtherFocusReason);
}

void TForm1::sBitBtn2Click() {
    sEdit1->setText(QString());
    sEdit2->setText(QString());
    sLabel1->setCaption(QString::fromUtf16(texts::kPromptCleared));
    sLabel1->setBuddy(sEdit1);
    sEdit3->hide();
    sGauge1->setProgress(0);
    sBitBtn1->setEnabled(false);
    sEdit2->setEnabled(false);
}

QString TForm1::enteredNumber() const {
    return sEdit1->text() + sEdit2->text();
}
