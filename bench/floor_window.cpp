// The least a Qt program does to put a window of the main window's size on the screen: the floor
// that the program's start-up, memory and exit are measured against.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setFixedSize(509, 228);
    window.show();
    return app.exec();
}
