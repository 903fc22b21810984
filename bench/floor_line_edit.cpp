// The bare window with one focused text field: a Qt program that shows text pays for the fonts,
// the input method and the accessibility bus, as ours does.
#include <QApplication>
#include <QLineEdit>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setFixedSize(509, 228);
    auto* field = new QLineEdit(&window);
    field->setGeometry(8, 96, 121, 21);
    field->setFocus();
    window.show();
    return app.exec();
}
