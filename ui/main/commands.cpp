// The five commands of the side buttons and the pop-up menu. A button and its menu item run
// the same command.

#include "ui/about/about_window.h"
#include "ui/main/main_window.h"
#include "ui/main/texts.h"
#include "ui/toolkit/application.h"
#include "ui/toolkit/desktop.h"
#include "ui/toolkit/minimize.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>

using namespace bankolt;

void MainWindow::showAbout() {
    // Both steps before anything is redrawn, so the stored value never shows.
    setTranslucencyValue(160);
    setTranslucencyEnabled(true);
    if (about_ == nullptr)
        return;
    about_->show();
    about_->raise();
    about_->activateWindow();
}

void MainWindow::openWebSite() {
    toolkit::openUrl(QUrl(QString::fromLatin1(texts::kWebSite)));
}

void MainWindow::showHelp() {
    // The program's own folder, wherever it was started from.
    const QFileInfo page(QCoreApplication::applicationDirPath() + u'/' +
                         QString::fromLatin1(texts::kHelpFile));
    if (page.isFile())
        toolkit::openUrl(QUrl::fromLocalFile(page.absoluteFilePath()));
}

void MainWindow::minimizeWindows() {
    toolkit::minimize(this);
}

void MainWindow::exitProgram() {
    toolkit::terminate();
}
