#include "ui/about/form2.h"

#include "ui/main/form1.h"
#include "ui/main/pictures.h"
#include "ui/toolkit/controls.h"

#include <QCloseEvent>

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* parent) : toolkit::Form(parent) {
    Form2 = this;
    setObjectName(QStringLiteral("Form2"));
    // A window of its own that takes no place in the task list and is not kept above the main
    // window: activating the main window brings that one in front.
    setSkipTaskList(true);
    setFixedSize(349, 198);
    setCursor(pictures::dragCursor());

    Image1 = new toolkit::Image(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 349, 198);
    connect(Image1, &toolkit::Image::clicked, this, &TForm2::Image1Click);
}

TForm2::~TForm2() {
    if (Form2 == this)
        Form2 = nullptr;
}

void TForm2::firstShown() {
    // Decoded when first needed, before the window's first paint: many runs never show it.
    Image1->setPicture(pictures::about());
}

void TForm2::Image1Click() {
    Form2->close();
    Form1->setTranslucencyEnabled(false);
}

void TForm2::closeEvent(QCloseEvent* event) {
    // Closing only hides the window; it lives until the end of the run.
    event->accept();
}
