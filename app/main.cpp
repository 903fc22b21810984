// Start-up and shut-down: the application object, the two windows in their order, the event
// loop, and the exit sequence that every way out of the program goes through. This function
// owns both windows; the main window shows the About window on its about command.

#include "app/command_line.h"
#include "assets/pictures.h"
#include "check/working_file.h"
#include "ui/about/about_window.h"
#include "ui/main/main_window.h"
#include "ui/main/texts.h"
#include "ui/toolkit/accessibility.h"
#include "ui/toolkit/application.h"
#include "ui/toolkit/message_box.h"
#include "ui/toolkit/platform.h"
#include "ui/toolkit/single_instance.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

using namespace bankolt;

namespace {

// Where the exit sequence cannot run, because Qt ends the process itself when the X server goes
// away with the desktop session, the working file is still removed on the way out.
std::string workingFileLeft;
FileIdentity workingFileWritten;

void removeLeftWorkingFile() {
    if (!workingFileLeft.empty())
        removeWorkingFile(workingFileLeft, workingFileWritten);
}

// The folder the program works in, as the file system's bytes; it never changes it.
std::string currentFolder() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? std::string(".") : folder.string();
}

// Brings the main window in front when the user starts the program again.
void bringForward(QWidget& mainWindow) {
    if (mainWindow.isMinimized())
        mainWindow.showNormal();
    mainWindow.raise();
    mainWindow.activateWindow();
}

} // namespace

int main(int argc, char** argv) {
    struct timespec started {};
    clock_gettime(CLOCK_REALTIME, &started);
    if (const std::optional<int> code = answerCommandLine(argc, argv))
        return *code;
    // Without a display Qt prints a line about its plugins and aborts; one plain line is better.
    if (!toolkit::findDisplay()) {
        std::fputs(texts::kNoDisplay, stderr);
        return 1;
    }
    // The main window's first frame needs the banknote; decoding it takes as long as a good part
    // of connecting to the display and setting up the fonts, which it can run beside.
    pictures::startDecodingBackground();
    toolkit::Application app(argc, argv);
    // Before any window exists: X11's window class and Wayland's app id are taken from these, and
    // desktops find the menu entry, and with it the icon and the name, by this id.
    QApplication::setApplicationName(QString::fromLatin1(texts::kApplicationId));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(texts::kApplicationId));
    toolkit::setTitle(QString::fromUtf16(texts::kApplicationTitle));
    // The run ends by the exit command, the main window's close, the failure box or a signal;
    // never because the About window happened to be the last one shown.
    QApplication::setQuitOnLastWindowClosed(false);
    toolkit::installTerminationSignals();
    toolkit::installAccessibility();
    // The program's own icon: the boxes and anything else without an icon of its own show it.
    QApplication::setWindowIcon(pictures::trayIcon());

    // A second start brings the running copy forward and leaves its working file alone.
    toolkit::SingleInstance instance;
    switch (instance.claim(QString::fromLatin1(texts::kApplicationId), currentFolder())) {
    case toolkit::SingleInstance::Claim::First:
        break;
    case toolkit::SingleInstance::Claim::ActivatedOther:
        return 0;
    case toolkit::SingleInstance::Claim::OtherUnreachable:
        toolkit::showErrorBox(QString::fromUtf16(texts::kOtherCopyUnreachable));
        return 1;
    }

    int code = 0;
    {
        MainWindow mainWindow;
        // What a write killed half-way left; with one copy at a time no write is going on.
        removeStaleTemporaries(mainWindow.workingFilePath(), started);
        try {
            mainWindow.createWorkingFile();
        } catch (const std::exception& e) {
            // Reported while the window is still hidden; start-up then goes on. The message
            // holds the folder's name as the file system has it; one that is not UTF-8 shows as
            // the desktop shows it, with replacement characters.
            toolkit::showErrorBox(QString::fromUtf8(e.what()));
        }
        workingFileLeft = mainWindow.workingFilePath();
        workingFileWritten = mainWindow.writtenWorkingFile();
        std::atexit(removeLeftWorkingFile);
        QObject::connect(&instance, &toolkit::SingleInstance::activationRequested, &mainWindow,
                         [&mainWindow] { bringForward(mainWindow); });
        mainWindow.show();

        AboutWindow about; // built hidden, shown by the about command
        mainWindow.setAboutWindow(&about);
        about.setOwnerWindow(&mainWindow);

        code = toolkit::runEventLoop();

        // Exit sequence: hide everything; leaving the block then destroys the About window before
        // the main window, whose destruction deletes the working file.
        about.hide();
        mainWindow.hide();
    }
    workingFileLeft.clear();
    return code;
}
