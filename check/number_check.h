#pragma once

#include <string>
#include <string_view>

namespace bankolt {

enum class CheckOutcome { Counterfeit, NotFound, Failed };

// Where the check reports to: the window that runs it. All calls happen on the caller's thread,
// synchronously, in the order the check makes them.
class CheckHost {
public:
    virtual ~CheckHost() = default;

    // Advance the progress gauge by one step (clamped to its maximum). The screen may show the
    // new value a frame later, but shows the last one before any box of the check appears.
    virtual void advanceGauge() = 0;
    // The modal boxes. Each returns when the user has dismissed it.
    virtual void showCounterfeit() = 0;
    virtual void showNotFound() = 0;
    // The failure box; true when the user answered "Да".
    virtual bool askAfterFailure() = 0;
    // Replace the clipboard with the number that was checked, as the window shows it. Throws
    // when it cannot.
    virtual void copyNumberToClipboard() = 0;
    // Open the author's web site; the result is ignored.
    virtual void openWebSite() = 0;
    // Request the end of the program; returns at once.
    virtual void terminate() = 0;
};

// Scans the working file at `path` line by line for `number` (Windows-1251 bytes: series
// letters followed by digits) and reports through `host`. `list` is what the program wrote to
// the file: the file must hold exactly these bytes. Each byte is compared as it is read, so the
// answer always comes from the program's own list; a file that differs, ends early or runs on
// fails the check, however it came to be (another program, a crash, a full disk).
//
// Counterfeit: the counterfeit box is shown while the file is still open; after it the file
// is closed and the number copied to the clipboard. Not found: the file is closed, then the
// not-found box shown. Any error (a missing file, anything but a regular file of this
// process's user with one link (a symbolic link, another name of the same data), content other
// than `list`, a read error, a clipboard that cannot take the number, an exception from the
// host) ends the scan and takes the failure path: the failure box, then the web site on "Да" or
// terminate otherwise. Never throws.
CheckOutcome runCheck(const std::string& path, std::string_view list, std::string_view number,
                      CheckHost& host);

} // namespace bankolt
