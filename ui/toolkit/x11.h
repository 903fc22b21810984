#pragma once

class QString;
class QWindow;

namespace toolkit::x11 {

// Asks task lists to leave the window out (_NET_WM_STATE_SKIP_TASKBAR). Must run before the
// window is mapped: Qt merges the state it finds into the one it sets when mapping. Does nothing
// where the platform is not X11.
void skipTaskList(QWindow* window);

// Names the program's desktop entry on the window (_KDE_NET_WM_DESKTOP_FILE), as Qt does on
// Wayland with the app id: KWin and Plasma's task manager match an X11 window to its entry, and
// so to its name and icon, by it. Like skipTaskList, before the window is mapped.
void nameDesktopEntry(QWindow* window);

// The name the running window manager gives itself (_NET_WM_NAME of its _NET_SUPPORTING_WM_CHECK
// window); empty where none runs or the platform is not X11.
QString windowManagerName();

} // namespace toolkit::x11

#include <QObject>

#include <cstdint>

class QSocketNotifier;
struct xcb_connection_t;

namespace toolkit::x11 {

// Follows the X11 notification area of the default screen (the owner of the selection
// _NET_SYSTEM_TRAY_S<n>): present() tells whether a tray host runs now, and changed() reports
// each time one starts or goes. It keeps a connection to the X server of its own, so it works
// whatever platform the windows use; without an X display it reports no tray, ever.
class TrayHostWatch : public QObject {
    Q_OBJECT
public:
    explicit TrayHostWatch(QObject* parent = nullptr);
    ~TrayHostWatch() override;

    bool present() const { return owner_ != 0; }

Q_SIGNALS:
    void changed(bool present);

private:
    void readEvents();
    void findOwner();

    xcb_connection_t* connection_ = nullptr;
    QSocketNotifier* notifier_ = nullptr;
    std::uint32_t root_ = 0;
    std::uint32_t selection_ = 0;
    std::uint32_t manager_ = 0;
    std::uint32_t owner_ = 0;
};

} // namespace toolkit::x11
