/*
 * Inspects windows of other processes. TopWindows and Descendants gather handles through
 * EnumWindows and EnumChildWindows callbacks, and the finders filter those lists by process,
 * visibility, dialog class, caption or control class. TextOf reads texts with timed messages to
 * the window itself, so a hung target cannot block the driver. Describe combines the same pieces
 * into a readable list of every visible window and its controls.
 */
#include "winfind.h"

#include "script.h"

namespace e2e {

namespace {

constexpr UINT kReplyMs = 2000;  // a window that does not answer in this time counts as empty

struct TopSearch {
  DWORD pid;
  bool hiddenToo;
  std::vector<HWND> found;
};

// Returning TRUE continues the enumeration over all top-level windows. The filtering is done here,
// not by stopping early.
BOOL CALLBACK CollectTop(HWND w, LPARAM p) {
  auto* s = reinterpret_cast<TopSearch*>(p);
  DWORD owner = 0;
  GetWindowThreadProcessId(w, &owner);
  if ((s->pid == 0 || owner == s->pid) && (s->hiddenToo || IsWindowVisible(w)))
    s->found.push_back(w);
  return TRUE;
}

BOOL CALLBACK CollectChild(HWND w, LPARAM p) {
  reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
  return TRUE;
}

// EnumChildWindows also reaches grandchildren, so controls nested inside child windows are
// included.
std::vector<HWND> Descendants(HWND top) {
  std::vector<HWND> all;
  EnumChildWindows(top, CollectChild, reinterpret_cast<LPARAM>(&all));
  return all;
}

}  // namespace

std::wstring TextOf(HWND w) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(w, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kReplyMs, &length))
    return {};
  // The extra slot is for the terminator that WM_GETTEXT writes, and text.size() tells it the
  // buffer length.
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(w, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                           SMTO_ABORTIFHUNG, kReplyMs, &copied))
    return {};
  // The text can change between the two messages, so the result is cut to the smaller of the
  // copied count and the first length. A timeout on either message gives an empty string, the same
  // as an empty window.
  text.resize(copied < length ? copied : length);
  return text;
}

std::wstring ClassOf(HWND w) {
  wchar_t name[256] = {};
  // Names longer than 255 characters come back cut, and the zero-filled buffer keeps the result
  // terminated.
  GetClassNameW(w, name, 256);
  return name;
}

std::wstring WithoutMnemonic(const std::wstring& text) {
  std::wstring out;
  for (size_t i = 0; i < text.size(); ++i) {
    // An & followed by anything is dropped and the next character is kept unconditionally. So &&
    // gives &, &&x gives &x, and a trailing & stays.
    if (text[i] == L'&' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

std::vector<HWND> TopWindows(DWORD pid, bool hiddenToo) {
  TopSearch s{pid, hiddenToo, {}};
  EnumWindows(CollectTop, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

std::vector<HWND> WindowsCaptioned(DWORD pid, const std::wstring& caption, bool dialogOnly) {
  std::vector<HWND> out;
  for (HWND w : TopWindows(pid)) {
    // #32770 is the system dialog class. Checking it first spares other windows a text query.
    if (dialogOnly && ClassOf(w) != L"#32770") continue;
    if (TextOf(w) == caption) out.push_back(w);
  }
  return out;
}

std::vector<HWND> ControlsOfClass(HWND top, const std::wstring& cls) {
  std::vector<HWND> out;
  for (HWND w : Descendants(top))
    if (lstrcmpiW(ClassOf(w).c_str(), cls.c_str()) == 0) out.push_back(w);
  return out;
}

std::string Describe(DWORD pid) {
  std::string out;
  for (HWND w : TopWindows(pid)) {
    out += "  window \"" + Visible(Utf8(TextOf(w))) + "\" (" + Utf8(ClassOf(w)) + ")\n";
    for (HWND c : Descendants(w)) {
      out += "    " + Utf8(ClassOf(c)) + (IsWindowEnabled(c) ? "" : " [disabled]") + " \"" +
             Visible(Utf8(TextOf(c))) + "\"\n";
    }
  }
  // A process with no visible window still gets one line, so a failure report never shows an empty
  // section.
  if (out.empty()) out = "  (no visible window)\n";
  return out;
}

}  // namespace e2e
