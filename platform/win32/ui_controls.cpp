// The standard child controls of a form and the keyboard filter of its text boxes.
#include <windows.h>
// The other system headers need the types of windows.h first.
#include <commctrl.h>

#include <algorithm>

#include "platform/win32/ui_fonts.h"
#include "platform/win32/ui_form.h"
#include "platform/win32/win32_syslib.h"
#include "platform/win32/win32_text.h"

namespace win32ui {

namespace {

constexpr UINT_PTR kEditSubclass = 1;
constexpr wchar_t kCtrlA = 0x01;  // select all
constexpr wchar_t kCtrlC = 0x03;  // copy

bool InTabOrder(const ui::FormDef& d, const ui::ControlRef& ref) {
  return std::find(d.tabOrder.begin(), d.tabOrder.end(), ref) != d.tabOrder.end();
}

// A label that names a field is made with it.
bool NamesAField(const ui::FormDef& d, const ui::ControlRef& ref) {
  return std::any_of(d.controls.begin(), d.controls.end(),
                     [&](const ui::ControlDef& c) { return c.label == ref; });
}

DWORD KindStyle(const ui::ControlDef& c) {
  switch (c.kind) {
    case ui::Kind::Button:
      return BS_PUSHBUTTON | BS_NOTIFY;
    case ui::Kind::Label:
      return SS_NOPREFIX | (c.align == ui::Align::Center ? SS_CENTER : SS_LEFT) |
             (c.border ? WS_BORDER : 0);
    case ui::Kind::TextBox: {
      DWORD s = c.align == ui::Align::Center ? ES_CENTER : ES_LEFT;
      if (c.refuseEdits) s |= ES_READONLY;  // and so a reader announces it
      if (!c.multiLine) return s | ES_AUTOHSCROLL;
      // Long lines wrap (no horizontal scrolling); Enter is a key of the text, as typed.
      s |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
      return c.vScroll ? s | WS_VSCROLL : s;
    }
  }
  return 0;
}

const wchar_t* ClassOf(ui::Kind kind) {
  switch (kind) {
    case ui::Kind::Button:
      return L"BUTTON";
    case ui::Kind::Label:
      return L"STATIC";
    case ui::Kind::TextBox:
      return L"EDIT";
  }
  return L"STATIC";
}

std::string ReadText(HWND h) {
  const int len = GetWindowTextLengthW(h);
  std::wstring text(static_cast<std::size_t>(len) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(h, text.data(), len + 1)));
  return win32::Utf8(text);
}

}  // namespace

// Creation order is the Z-order, top first, and the dialog keys walk it for Tab: the tab
// order comes first, each field just after the label that names it (the window before a
// field is where a screen reader finds its name); other labels go last, later ones above
// earlier ones, under every other control, as lightweight labels would be drawn.
void Win32Form::CreateControls() {
  const ui::FormDef& d = Def();
  controls_.assign(d.controls.size(), Native{});
  std::vector<std::size_t> order;
  const auto indexOf = [&d](const ui::ControlDef* c) {
    return static_cast<std::size_t>(c - d.controls.data());
  };
  for (const ui::ControlRef& ref : d.tabOrder) {
    const ui::ControlDef* c = Find(ref);
    if (!c) continue;
    if (const ui::ControlDef* label = c->label ? Find(*c->label) : nullptr)
      order.push_back(indexOf(label));
    order.push_back(indexOf(c));
  }
  for (std::size_t i = 0; i < d.controls.size(); ++i)
    if (d.controls[i].kind != ui::Kind::Label && !InTabOrder(d, d.controls[i].ref))
      order.push_back(i);
  for (std::size_t i = d.controls.size(); i-- > 0;)
    if (d.controls[i].kind == ui::Kind::Label && !InTabOrder(d, d.controls[i].ref) &&
        !NamesAField(d, d.controls[i].ref))
      order.push_back(i);
  for (std::size_t i : order) {
    controls_[i].def = &d.controls[i];
    controls_[i].hwnd = CreateControl(i);
  }
}

HWND Win32Form::CreateControl(std::size_t index) {
  const ui::FormDef& d = Def();
  const ui::ControlDef& c = d.controls[index];
  DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | KindStyle(c);
  if (InTabOrder(d, c.ref)) style |= WS_TABSTOP;
  const DWORD exStyle = c.kind == ui::Kind::TextBox ? WS_EX_CLIENTEDGE : 0;
  const std::wstring text = win32::Wide(Text(c.ref));
  const auto id = static_cast<INT_PTR>(kFirstControlId + static_cast<int>(index));
  const RECT r = ControlRect(c);
  HWND h = CreateWindowExW(exStyle, ClassOf(c.kind), text.c_str(), style, r.left, r.top,
                           r.right - r.left, r.bottom - r.top, hwnd_, reinterpret_cast<HMENU>(id),
                           GetModuleHandleW(nullptr), nullptr);
  if (!h) return nullptr;
  SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(ControlFont(c)), FALSE);
  if (c.kind == ui::Kind::TextBox) {
    SendMessageW(h, EM_SETLIMITTEXT, 0, 0);  // no typing limit beyond the system's
    win32::SetWindowSubclass(h, &EditProc, kEditSubclass, reinterpret_cast<DWORD_PTR>(this));
  }
  if (!Enabled(c.ref)) EnableWindow(h, FALSE);
  return h;
}

LRESULT CALLBACK Win32Form::EditProc(HWND h, UINT m, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR self) {
  if (m == WM_NCDESTROY) {
    win32::RemoveWindowSubclass(h, &EditProc, kEditSubclass);
    return win32::DefSubclassProc(h, m, w, l);
  }
  auto* form = reinterpret_cast<Win32Form*>(self);
  auto keep = form->weak_from_this().lock();
  Native* n = keep ? form->NativeOf(h) : nullptr;
  if (!n) return win32::DefSubclassProc(h, m, w, l);
  return form->HandleEdit(*n, m, w, l);
}

LRESULT Win32Form::HandleEdit(Native& n, UINT m, WPARAM w, LPARAM l) {
  HWND h = n.hwnd;
  const ui::ControlDef& c = *n.def;
  const bool refuse = c.refuseEdits;
  switch (m) {
    case WM_GETDLGCODE: {
      // Tab leaves even a multi-line box, as in a dialog.
      LRESULT code = win32::DefSubclassProc(h, m, w, l);
      const auto* msg = reinterpret_cast<const MSG*>(l);
      if (msg && (msg->message == WM_KEYDOWN || msg->message == WM_CHAR) && msg->wParam == VK_TAB)
        code &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS | DLGC_WANTTAB | DLGC_WANTMESSAGE);
      return code;
    }
    case WM_CHAR:
      if (!KeyFromEdit(n, w)) return 0;
      break;
    case WM_KEYDOWN:
      // A multi-line box would close the window on Escape; the form has no cancel key.
      if (w == VK_ESCAPE && c.multiLine) return 0;
      if (refuse &&
          (w == VK_DELETE || w == VK_BACK || (w == VK_INSERT && GetKeyState(VK_SHIFT) < 0)))
        return 0;
      break;
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO:
      if (refuse) return 0;
      break;
    case EM_REPLACESEL:
      if (refuse && !settingText_) return 0;
      break;
    case WM_SETTEXT: {
      if (settingText_) break;
      if (refuse) return FALSE;
      // Text set from outside counts as the user's: a multi-line box may not say EN_CHANGE.
      const LRESULT r = win32::DefSubclassProc(h, m, w, l);
      if (!Closed() && IsWindow(h)) UserEdited(c.ref, ReadText(h));
      return r;
    }
    default:
      break;
  }
  return win32::DefSubclassProc(h, m, w, l);
}

// The key press of a text box through the form; false when it is swallowed. `ch` may come
// back replaced.
bool Win32Form::KeyFromEdit(Native& n, WPARAM& ch) {
  const auto unit = static_cast<wchar_t>(ch);
  if (IS_HIGH_SURROGATE(unit)) {
    n.highSurrogate = unit;  // the character is complete with the next unit
    return false;
  }
  char32_t key = unit;
  if (IS_LOW_SURROGATE(unit) && n.highSurrogate)
    key = 0x10000 + ((static_cast<char32_t>(n.highSurrogate) - 0xD800) << 10) + (unit - 0xDC00);
  n.highSurrogate = 0;
  HWND h = n.hwnd;
  if (!UserKey(n.def->ref, key) || Closed() || !IsWindow(h)) return false;
  // Copy and select-all are the only keys a read-only text keeps.
  if (n.def->refuseEdits && key != kCtrlA && key != kCtrlC) return false;
  if (key <= 0xFFFF) {
    ch = key;
    return true;
  }
  const char32_t v = key - 0x10000;
  win32::DefSubclassProc(h, WM_CHAR, 0xD800 + (v >> 10), 0);
  ch = 0xDC00 + (v & 0x3FF);
  return true;
}

}  // namespace win32ui
