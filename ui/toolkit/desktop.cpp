#include "ui/toolkit/desktop.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>

#include <stdexcept>

namespace toolkit {

namespace {
UrlOpener& opener() {
    static UrlOpener value;
    return value;
}
} // namespace

void openUrl(const QUrl& url) {
    if (opener())
        opener()(url);
    else
        QDesktopServices::openUrl(url);
}

void setUrlOpener(UrlOpener value) {
    opener() = std::move(value);
}

void setClipboardText(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        throw std::runtime_error("No clipboard");
    clipboard->setText(text, QClipboard::Clipboard);
    // On X11 the program then owns the selection and reads back its own text; anything else
    // means the selection could not be taken.
    if (clipboard->text(QClipboard::Clipboard) != text)
        throw std::runtime_error("The clipboard did not take the text");
}

} // namespace toolkit
