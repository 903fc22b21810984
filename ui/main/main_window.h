#pragma once

#include "check/working_file.h"
#include "ui/toolkit/frameless_window.h"

#include <QPointer>
#include <QString>

#include <string>

class AboutWindow;
class QAction;
class QLabel;
class QMenu;
class QToolButton;

namespace toolkit {
class ClickThroughButton;
class FilteredLineEdit;
class ThrottledProgressBar;
class ClickableLabel;
class HintManager;
class SkinManager;
class SkinProvider;
class TrayIcon;
} // namespace toolkit

// The main window: a borderless banknote picture with the number entry, the progress gauge and
// the side buttons on it. The number is typed as two series letters and up to eight digits; OK
// or Enter checks it against the working file, Clear starts over.
class MainWindow : public toolkit::FramelessWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    // Deletes the working file.
    ~MainWindow() override;

    // Writes the working file. May throw; the caller reports the error and goes on.
    void createWorkingFile();
    // The file system's own bytes: a folder's name need not be valid in any encoding.
    const std::string& workingFilePath() const { return workingFile_; }
    bankolt::FileIdentity writtenWorkingFile() const { return writtenFile_; }

    // The window the about command shows over this one, dimmed until the user dismisses it.
    // Owned by the caller, who keeps it alive as long as this window.
    void setAboutWindow(AboutWindow* about);

    // The pop-up menu, built the first time it is asked for: nothing on the first frame needs it.
    // Its items exist from the start.
    QMenu* popupMenu();

protected:
    void firstShown() override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void createMenuItems();
    void createLook();
    void connectCommands();

    // Number entry (entry.cpp). The key filters see each character key before the field does,
    // by its Windows-1251 code, and decide whether the field takes it.
    void filterSeriesKey(char32_t character);
    void seriesChanged();
    void filterDigitsKey(char32_t character);
    void digitsChanged();
    // What text pasted or dropped into each field may keep: the characters a key could enter
    // (Cyrillic letters in either case for the series, "0" to "9" for the digits).
    static bool isSeriesLetter(char32_t character);
    static bool isDigit(char32_t character);
    // A Russian capital, which the series refuses: typed with Shift or Caps Lock.
    static bool isCapitalLetter(char32_t character);
    // The prompt above the fields, as wide as all of its text, trailing blanks included.
    void setPrompt(const char16_t* prompt);
    void checkEnteredNumber();
    void clearEntry();
    // Series letters followed by digits, as the fields hold them.
    QString enteredNumber() const;

    // The check itself (check.cpp): scans the working file and reports the outcome.
    void runCheck(const QString& number);

    // The five commands of the side buttons and the pop-up menu (commands.cpp).
    void showAbout();
    void openWebSite();
    void showHelp();
    void minimizeWindows();
    void exitProgram();

    // Opens the menu of `target` as the menu key would: the commands for this window, the edit
    // menu for an entry field.
    void openMenuFromKeyboard(QWidget* target);

    // A press on the background picture drags the window.
    void startWindowDrag(Qt::MouseButton button);

    // The controls, each named by its object name, by which the tests find them too.
    toolkit::ClickableLabel* backgroundPicture_ = nullptr;
    QLabel* titlePicture_ = nullptr;
    QLabel* promptLabel_ = nullptr;
    toolkit::FilteredLineEdit* seriesEdit_ = nullptr;
    toolkit::FilteredLineEdit* digitsEdit_ = nullptr;
    toolkit::FilteredLineEdit* resultEdit_ = nullptr;
    toolkit::ClickThroughButton* okButton_ = nullptr;
    toolkit::ClickThroughButton* clearButton_ = nullptr;
    toolkit::ThrottledProgressBar* progressGauge_ = nullptr;
    QToolButton* aboutButton_ = nullptr;
    QToolButton* webSiteButton_ = nullptr;
    QToolButton* helpButton_ = nullptr;
    QToolButton* minimizeButton_ = nullptr;
    QToolButton* exitButton_ = nullptr;
    QAction* aboutItem_ = nullptr;
    QAction* helpItem_ = nullptr;
    QAction* webSiteItem_ = nullptr;
    QAction* minimizeItem_ = nullptr;
    QAction* menuSeparator_ = nullptr;
    QAction* exitItem_ = nullptr;
    toolkit::SkinManager* skinManager_ = nullptr;
    toolkit::SkinProvider* skinProvider_ = nullptr;
    toolkit::HintManager* hintManager_ = nullptr;
    toolkit::TrayIcon* trayIcon_ = nullptr;
    std::string workingFile_;
    bankolt::FileIdentity writtenFile_;
    QPointer<AboutWindow> about_;
    QMenu* popupMenu_ = nullptr;
};
