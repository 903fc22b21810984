/*
 * Reads and sets X11 window properties through Qt's own xcb connection, and follows the system
 * tray selection through a connection of its own. Each free function fetches Qt's connection,
 * interns the atoms it needs, and does nothing (or returns empty) where the platform is not xcb or
 * an atom cannot be had. TrayHostWatch connects in its constructor, listens to the root window's
 * structure events and reads the selection owner once. From then on its socket notifier drives
 * readEvents, which drains the queued events and looks up the owner again only when a MANAGER
 * message or the owner's destruction calls for it.
 */
#include "ui/toolkit/x11.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <QWindow>

#include <cstdlib>
#include <cstring>
#include <vector>
#include <xcb/xcb.h>

namespace toolkit::x11 {

namespace {

// With only_if_exists set to 0 the server creates the atom if needed; a failed request gives no
// reply and so XCB_ATOM_NONE.
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Qt's own connection, where the windows are on X11.
xcb_connection_t* platformConnection() {
    if (qGuiApp == nullptr)
        return nullptr;
    // Null unless Qt runs on the xcb platform, so every caller below falls back to doing nothing.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    return x11->connection();
}

// The value of a property of `window`, as bytes; empty when it is unset or of another type.
QByteArray property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
    QByteArray value;
    // Asks for at most 1024 32-bit units (4096 bytes), so longer values come back cut short; when
    // the type differs, the reply carries the actual type and no value, which the check below
    // turns into an empty result.
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, window, name, type, 0, 1024);
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr)) {
        if (reply->type == type)
            value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply));
        std::free(reply);
    }
    return value;
}

} // namespace

QString windowManagerName() {
    xcb_connection_t* connection = platformConnection();
    if (connection == nullptr)
        return {};
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_atom_t check = internAtom(connection, "_NET_SUPPORTING_WM_CHECK");
    const QByteArray ids = property(connection, screen->root, check, XCB_ATOM_WINDOW);
    // Fewer than four bytes hold no window id: no window manager announces itself, and the name is
    // empty.
    if (ids.size() < int(sizeof(xcb_window_t)))
        return {};
    xcb_window_t manager = 0;
    std::memcpy(&manager, ids.constData(), sizeof manager);
    const QByteArray name = property(connection, manager, internAtom(connection, "_NET_WM_NAME"),
                                     internAtom(connection, "UTF8_STRING"));
    return QString::fromUtf8(name);
}

void skipTaskList(QWindow* window) {
    xcb_connection_t* connection = platformConnection();
    if (connection == nullptr || window == nullptr)
        return;
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t state = internAtom(connection, "_NET_WM_STATE");
    const xcb_atom_t skip = internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skip == XCB_ATOM_NONE)
        return;

    // The states already set are kept; an unset property gives an empty list, and the division
    // drops any trailing partial atom.
    const QByteArray present = property(connection, id, state, XCB_ATOM_ATOM);
    const auto* values = reinterpret_cast<const xcb_atom_t*>(present.constData());
    std::vector<xcb_atom_t> atoms(values, values + std::size_t(present.size()) / sizeof(xcb_atom_t));
    // Already asked for: nothing is written, so the window's other states stay exactly as they
    // are.
    for (xcb_atom_t a : atoms)
        if (a == skip)
            return;
    atoms.push_back(skip);
    // Replace mode writes the whole list back with skip appended; format 32 means the count is in
    // atoms, not bytes.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        std::uint32_t(atoms.size()), atoms.data());
    // No reply is awaited, so the flush is what sends the request now.
    xcb_flush(connection);
}

void nameDesktopEntry(QWindow* window) {
    xcb_connection_t* connection = platformConnection();
    const QByteArray entry = QGuiApplication::desktopFileName().toUtf8();
    // An empty desktop file name leaves the window unnamed.
    if (connection == nullptr || window == nullptr || entry.isEmpty())
        return;
    const xcb_atom_t name = internAtom(connection, "_KDE_NET_WM_DESKTOP_FILE");
    const xcb_atom_t utf8 = internAtom(connection, "UTF8_STRING");
    if (name == XCB_ATOM_NONE || utf8 == XCB_ATOM_NONE)
        return;
    // Format 8 with the length in bytes; no terminating zero is stored.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), name, utf8, 8,
                        std::uint32_t(entry.size()), entry.constData());
    xcb_flush(connection);
}

} // namespace toolkit::x11

namespace toolkit::x11 {

TrayHostWatch::TrayHostWatch(QObject* parent) : QObject(parent) {
    // Without a display there is no connection and no notifier, so present() stays false and
    // changed() is never emitted.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    int screenNumber = 0;
    // xcb_connect returns a connection object even when it fails, which must still be
    // disconnected; screenNumber comes from DISPLAY.
    connection_ = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection_) != 0) {
        xcb_disconnect(connection_);
        connection_ = nullptr;
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0) {
        xcb_disconnect(connection_);
        connection_ = nullptr;
        return;
    }
    root_ = screens.data->root;
    // Screen 0, for example, gives _NET_SYSTEM_TRAY_S0.
    selection_ =
        internAtom(connection_, qPrintable(QStringLiteral("_NET_SYSTEM_TRAY_S%1").arg(screenNumber)));
    manager_ = internAtom(connection_, "MANAGER");
    // A tray host that takes the selection announces it with a MANAGER message to the root
    // window's structure listeners.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // The event mask belongs to this connection alone; other clients' masks on the root window are
    // untouched.
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    // Looked up before the notifier exists, so a tray already running counts at once and the
    // constructor emits nothing.
    findOwner();
    notifier_ = new QSocketNotifier(xcb_get_file_descriptor(connection_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TrayHostWatch::readEvents);
}

TrayHostWatch::~TrayHostWatch() {
    if (connection_ != nullptr)
        xcb_disconnect(connection_);
}

void TrayHostWatch::findOwner() {
    const xcb_get_selection_owner_cookie_t cookie = xcb_get_selection_owner(connection_, selection_);
    xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(connection_, cookie, nullptr);
    owner_ = reply != nullptr ? reply->owner : 0;
    std::free(reply);
    if (owner_ != 0) {
        // The owner's window goes with its host: its destruction says the tray has gone. If it
        // went before this request arrives, the request fails and the owner is asked again.
        const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_generic_error_t* error = xcb_request_check(
            connection_, xcb_change_window_attributes_checked(connection_, owner_, XCB_CW_EVENT_MASK, &mask));
        if (error != nullptr) {
            std::free(error);
            owner_ = 0;
        }
    }
    xcb_flush(connection_);
}

void TrayHostWatch::readEvents() {
    const bool before = present();
    bool look = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        // Masking off the top bit also accepts events sent by another client, which is how a tray
        // host delivers its MANAGER message.
        switch (event->response_type & 0x7F) {
        case XCB_CLIENT_MESSAGE: {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
            // In a MANAGER message the second value is the selection atom taken, so trays of other
            // screens and other managers are ignored.
            if (message->type == manager_ && message->format == 32 && message->data.data32[1] == selection_)
                look = true;
            break;
        }
        case XCB_DESTROY_NOTIFY:
            if (reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == owner_)
                look = true;
            break;
        default:
            break;
        }
        std::free(event);
    }
    // The notifier is turned off so a dead socket does not keep waking the loop.
    if (xcb_connection_has_error(connection_) != 0) {
        // The X server has gone; so has any tray on it.
        notifier_->setEnabled(false);
        owner_ = 0;
    } else if (look) {
        findOwner();
    }
    // A host replaced by another within one batch leaves present() true, and nothing is emitted.
    if (present() != before)
        Q_EMIT changed(present());
}

} // namespace toolkit::x11
