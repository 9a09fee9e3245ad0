#pragma once
// What another program's window shows of its layout, against lengths given at 96 DPI and
// scaled to the DPI the test expects: client size, control rectangles, fonts, stripes.
// Each check returns an empty string when the window agrees, else what it shows instead.
#include <windows.h>

#include <string>

namespace e2e {

std::string CheckClient(HWND top, int w, int h, int dpi);
std::string CheckRect(HWND top, HWND control, int x, int y, int w, int h, int dpi);
// An edit box's font: its characters as wide as this face, size and style make them.
std::string CheckFont(HWND control, const std::wstring& face, double points, bool bold, bool italic,
                      int dpi);
// Stripes `pitch` pixels apart from the top, the first one black: as many as begin inside
// the client area, counted down a column at the left edge.
std::string CheckStripes(HWND top, int count, int pitch, int dpi);

// The control of the window's program that has the keyboard focus, or null.
HWND FocusOf(HWND top);

}  // namespace e2e
