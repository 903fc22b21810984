#pragma once

class QString;

namespace toolkit {

// Chooses X11 when the user has chosen no platform (QT_QPA_PLATFORM unset) and an X display
// answers, as XWayland does under a Wayland compositor: the program's windows place themselves
// and dim as a whole, which a Wayland client cannot do. Must run before the application object
// is made; returns true when it made the choice.
bool preferX11();

// Whether the application object will find a display to open. A platform the user chose is taken
// on trust; otherwise an X display must answer, or a Wayland compositor's socket exist, and with
// only the latter Wayland is chosen (Qt would try X11 first and abort). Must run before the
// application object is made; Qt itself ends the process where there is none.
bool findDisplay();

// Takes the choice back out of the environment once the application object has read it, so
// that programs started from ours (the browser, the help viewer) choose for themselves.
void forgetPreferredPlatform();

// What the platform lets the program do with its own top-level windows. On Wayland the
// compositor places every window and draws no window with an opacity of its own; compositors
// built on wlroots and weston draw none for their XWayland windows either.
bool platformPlacesWindows();
bool platformHasWindowOpacity();
// Whether a minimised window is reported as such until it is restored. Wayland's xdg-shell has
// no minimised state: Qt reports the window back in its normal state right after the request.
bool platformReportsMinimized();
// Whether the X11 window manager of that name (_NET_WM_NAME of its check window) shows a
// window's opacity property; the managers Wayland compositors run for XWayland do not.
bool windowManagerDrawsOpacity(const QString& name);

// Answers the questions above as the named platform ("wayland", "xcb") would, rather than the
// one the program runs on; an empty name goes back to that one. Lets the tests show, on the
// platform they run on, what the program does on another.
void emulatePlatform(const QString& name);

} // namespace toolkit
