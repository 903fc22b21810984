// A text field that answers Enter with a message box and nothing else: the floor for the time from
// Enter to the check's result box. The box carries the not-found outcome's caption and text.
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setFixedSize(509, 228);
    auto* field = new QLineEdit(&window);
    field->setGeometry(8, 96, 121, 21);
    field->setFocus();
    QObject::connect(field, &QLineEdit::returnPressed, &window, [&window] {
        QMessageBox::warning(&window, QStringLiteral("Результат...."),
                             QStringLiteral("Возможно купюра не фальшивая\rЗа более подробной информацией "
                                            "обратитесь к разделу СПРАВКА"));
    });
    window.show();
    return app.exec();
}
