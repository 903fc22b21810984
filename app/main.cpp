// Start-up and shut-down: the application object, the two windows in their order, the event
// loop, and the exit sequence that every way out of the program goes through.

#include "check/working_file.h"
#include "ui/about/form2.h"
#include "ui/main/form1.h"
#include "ui/main/pictures.h"
#include "ui/main/texts.h"
#include "ui/toolkit/accessibility.h"
#include "ui/toolkit/application.h"

#include <cstdlib>
#include <exception>
#include <string>

using namespace bankolt;

namespace {

// Where the exit sequence cannot run, because Qt ends the process itself when the X server goes
// away with the desktop session, the working file is still removed on the way out.
std::string workingFileLeft;

void removeLeftWorkingFile() {
    if (!workingFileLeft.empty())
        removeWorkingFile(workingFileLeft);
}

} // namespace

int main(int argc, char** argv) {
    toolkit::Application app(argc, argv);
    toolkit::setTitle(QString::fromUtf16(texts::kApplicationTitle));
    // Desktops find the menu entry, and with it the icon and the name, by this id.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Bankolt"));
    // The run ends by the exit command, the main window's close, the failure box or a signal;
    // never because the About window happened to be the last one shown.
    QApplication::setQuitOnLastWindowClosed(false);
    toolkit::installTerminationSignals();
    toolkit::installAccessibility();
    // The program's own icon: the boxes and anything else without an icon of its own show it.
    QApplication::setWindowIcon(pictures::trayIcon());

    // Each window sets its program-wide reference (Form1, Form2) as its creation begins.
    new TForm1;
    try {
        Form1->FormCreate();
    } catch (const std::exception& e) {
        // Reported while the window is still hidden; start-up then goes on.
        toolkit::showErrorBox(QString::fromUtf8(e.what()));
    }
    workingFileLeft = Form1->workingFilePath().toStdString();
    std::atexit(removeLeftWorkingFile);
    Form1->show();

    new TForm2; // built hidden

    const int code = app.exec();

    // Exit sequence: hide everything, then destroy the About window before the main window,
    // whose destruction deletes the working file.
    Form2->hide();
    Form1->hide();
    delete Form2;
    delete Form1;
    workingFileLeft.clear();
    return code;
}
