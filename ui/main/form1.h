#pragma once

#include "ui/toolkit/form.h"

#include <QString>

class QAction;
class QMenu;

namespace toolkit {
class Button;
class Edit;
class Gauge;
class Image;
class HintManager;
class Label;
class SkinManager;
class SkinProvider;
class SpeedButton;
class TrayIcon;
} // namespace toolkit

// The main window: a borderless banknote picture with the number entry, the progress gauge and
// the side buttons on it.
class TForm1 : public toolkit::Form {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Writes the working file. May throw; the caller reports the error and goes on.
    void FormCreate();
    // Deletes the working file. Never throws.
    void FormDestroy();

    // The number check: scans the working file for the entered number and reports the outcome.
    void Test();

    // The entered number: series letters followed by digits, as the fields hold them.
    QString enteredNumber() const;
    QString workingFilePath() const { return workingFile_; }

    QMenu* PopupMenu1;
    QAction* N9;
    QAction* N11;
    toolkit::Image* Image1;
    QAction* N1;
    QAction* N2;
    toolkit::SkinProvider* sSkinProvider1;
    toolkit::SkinManager* sSkinManager1;
    toolkit::Label* sLabel1;
    toolkit::Button* sBitBtn1;
    toolkit::Button* sBitBtn2;
    toolkit::Edit* sEdit1;
    QAction* N3;
    toolkit::Edit* sEdit2;
    toolkit::Gauge* sGauge1;
    toolkit::Edit* sEdit3;
    toolkit::HintManager* sHintManager1;
    toolkit::TrayIcon* TrayIcon1;
    toolkit::SpeedButton* sSpeedButton1;
    toolkit::SpeedButton* sSpeedButton2;
    toolkit::SpeedButton* sSpeedButton3;
    toolkit::SpeedButton* sSpeedButton4;
    toolkit::SpeedButton* sSpeedButton5;
    toolkit::Image* Image2;
    QAction* N4;

    // Event handlers.
    void Image1MouseDown(Qt::MouseButton button);
    void FormShow();
    void sEdit1KeyPress(quint8& key);
    void sEdit1Change();
    void sEdit2KeyPress(quint8& key);
    void sEdit2Change();
    void sBitBtn1Click();
    void sBitBtn2Click();
    void sSpeedButton1Click();
    void sSpeedButton2Click();
    void sSpeedButton3Click();
    void sSpeedButton4Click();
    void sSpeedButton5Click();
    void N11Click();
    void N9Click();
    void N3Click();
    void N4Click();
    void N2Click();

protected:
    void firstShown() override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void createMenu();
    void createLook();
    void connectHandlers();

    QString workingFile_;
};

// The one main window, set as its creation begins and valid until the end of the run.
extern TForm1* Form1;
