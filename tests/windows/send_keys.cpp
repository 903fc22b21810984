// Types text into the window that has the keyboard, as an on-screen keyboard does on Windows:
// each character a key press of its own through SendInput (KEYEVENTF_UNICODE).
// Usage: send_keys TEXT
#include <vector>
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2)
        return 2;
    for (const wchar_t* c = argv[1]; *c; ++c) {
        INPUT down{};
        down.type = INPUT_KEYBOARD;
        down.ki.wScan = *c;
        down.ki.dwFlags = KEYEVENTF_UNICODE;
        INPUT up = down;
        up.ki.dwFlags |= KEYEVENTF_KEYUP;
        INPUT both[] = {down, up};
        if (SendInput(2, both, sizeof(INPUT)) != 2)
            return 1;
        Sleep(60);
    }
    return 0;
}
