#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QCursor;
class QIcon;

namespace toolkit {

// Asks the desktop to open an address or a file with its default program (the URL opener).
// The result is not reported: nothing in the program acts on it.
void openUrl(const QUrl& url);

// Replaces the desktop opener, for tests; an empty function restores the real one.
using UrlOpener = std::function<void(const QUrl&)>;
void setUrlOpener(UrlOpener opener);

// Replaces the whole clipboard with `text`. Throws std::runtime_error when the clipboard did
// not take it.
void setClipboardText(const QString& text);

} // namespace toolkit
