#pragma once
// Looking at another process's windows: top-level windows by caption, their controls by
// class and text. Texts are read with WM_GETTEXT, which reaches across processes and gives
// an edit box's current content (GetWindowText would not).
#include <windows.h>

#include <string>
#include <vector>

#include "platform/win32/win32_text.h"

namespace e2e {

using win32::Utf8;
using win32::Wide;

std::wstring TextOf(HWND w);
std::wstring ClassOf(HWND w);
// Button text without its mnemonic marks: "&Yes" reads "Yes", "&&" reads "&".
std::wstring WithoutMnemonic(const std::wstring& text);

// Visible top-level windows of the process (hidden ones too if asked), front to back.
// pid 0: of any process.
std::vector<HWND> TopWindows(DWORD pid, bool hiddenToo = false);
// Visible top-level windows of the process with exactly this caption; dialogOnly keeps
// only message boxes and other dialogs (class #32770).
std::vector<HWND> WindowsCaptioned(DWORD pid, const std::wstring& caption, bool dialogOnly);
// All descendants of the window of one class (case-insensitive), in the order the
// window manager lists them (creation order unless the program reorders them).
std::vector<HWND> ControlsOfClass(HWND top, const std::wstring& cls);

// Every visible window of the process with its controls, one per line, for failure reports.
std::string Describe(DWORD pid);

}  // namespace e2e
