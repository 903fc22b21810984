#pragma once

#include "ui/toolkit/form.h"

namespace toolkit {
class Image;
}

// The About window: one picture, shown over the dimmed main window until it is clicked.
class TForm2 : public toolkit::Form {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    toolkit::Image* Image1;

    void Image1Click();

protected:
    void firstShown() override;
    void closeEvent(QCloseEvent* event) override;
};

// The one About window, built hidden at start-up and kept until the end of the run.
extern TForm2* Form2;
