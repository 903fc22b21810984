#include "ui/toolkit/message_box.h"

#include "ui/toolkit/application.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace toolkit {

BoxAnswer messageBox(QWidget* owner, const QString& text, const QString& caption, BoxButtons buttons,
                     BoxIcon icon) {
    QMessageBox box(owner);
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowTitle(caption);
    box.setText(text);
    box.setTextFormat(Qt::PlainText);
    switch (icon) {
    case BoxIcon::Stop:
        box.setIcon(QMessageBox::Critical);
        break;
    case BoxIcon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case BoxIcon::None:
        break;
    }
    // Own buttons rather than standard ones: their texts must be exactly these, with no
    // accelerator marks and no dependence on an installed translation.
    QPushButton* yes = nullptr;
    if (buttons == BoxButtons::YesNo) {
        yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
        box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
    } else {
        box.setDefaultButton(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
    }
    // The window that was active gets the activation and its focus back when the box closes.
    const QPointer<QWidget> previous = QApplication::activeWindow();
    box.exec();
    if (previous && previous->isVisible())
        previous->activateWindow();
    if (yes != nullptr)
        return box.clickedButton() == yes ? BoxAnswer::Yes : BoxAnswer::No;
    return BoxAnswer::Ok;
}

BoxAnswer activeWindowMessageBox(const QString& text, const QString& caption, BoxButtons buttons,
                                 BoxIcon icon) {
    return messageBox(QApplication::activeWindow(), text, caption, buttons, icon);
}

void showErrorBox(const QString& message) {
    QString text = message;
    if (!text.isEmpty() && text.back().unicode() > u'.')
        text += u'.';
    activeWindowMessageBox(text, title(), BoxButtons::Ok, BoxIcon::Stop);
}

} // namespace toolkit
