// The five commands of the side buttons and the pop-up menu. Where a command has both, one
// handler calls the other, so both ways give the same result.

#include "ui/about/form2.h"
#include "ui/main/form1.h"
#include "ui/main/texts.h"
#include "ui/toolkit/application.h"
#include "ui/toolkit/desktop.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>

using namespace bankolt;

void TForm1::sSpeedButton1Click() {
    // Both steps before anything is redrawn, so the stored value never shows.
    Form1->setTranslucencyValue(160);
    Form1->setTranslucencyEnabled(true);
    Form2->show();
    Form2->raise();
    Form2->activateWindow();
}

void TForm1::N11Click() {
    sSpeedButton1Click();
}

void TForm1::sSpeedButton2Click() {
    toolkit::openUrl(QUrl(QString::fromLatin1(texts::kWebSite)));
}

void TForm1::N3Click() {
    sSpeedButton2Click();
}

void TForm1::N9Click() {
    // The program's own folder, wherever it was started from.
    const QFileInfo page(QCoreApplication::applicationDirPath() + u'/' +
                         QString::fromLatin1(texts::kHelpFile));
    if (page.isFile())
        toolkit::openUrl(QUrl::fromLocalFile(page.absoluteFilePath()));
}

void TForm1::sSpeedButton3Click() {
    N9Click();
}

void TForm1::sSpeedButton4Click() {
    toolkit::minimize(this);
}

void TForm1::N4Click() {
    toolkit::minimize(this);
}

void TForm1::sSpeedButton5Click() {
    toolkit::terminate();
}

void TForm1::N2Click() {
    toolkit::terminate();
}
