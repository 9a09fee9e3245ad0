#include "platform/win32/ui_form.h"

#include <commctrl.h>

#include <algorithm>
#include <map>

#include "platform/win32/win32_syslib.h"
#include "platform/win32/win32_text.h"

namespace win32ui {

namespace {

constexpr wchar_t kClassName[] = L"SetupFormWindow";

COLORREF Ref(ui::Color c) {
  return RGB(c.r, c.g, c.b);
}

HBRUSH BrushFor(COLORREF c) {
  static std::map<COLORREF, HBRUSH> brushes;
  auto it = brushes.find(c);
  if (it == brushes.end()) it = brushes.emplace(c, CreateSolidBrush(c)).first;
  return it->second;
}

bool RegisterFormClass(WNDPROC proc) {
  static ATOM atom = 0;
  if (atom) return true;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = kClassName;
  atom = RegisterClassExW(&wc);
  return atom != 0;
}

DWORD FrameStyle(ui::Border border) {
  if (border == ui::Border::Sizable) return WS_OVERLAPPEDWINDOW;
  return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
}

// The window rectangle that gives the client area asked for, centred on the work area.
RECT CentredFrame(int clientW, int clientH, DWORD style, DWORD exStyle) {
  RECT r{0, 0, clientW, clientH};
  AdjustWindowRectEx(&r, style, FALSE, exStyle);
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int w = r.right - r.left, h = r.bottom - r.top;
  const int x = std::max<int>(work.left, work.left + (work.right - work.left - w) / 2);
  const int y = std::max<int>(work.top, work.top + (work.bottom - work.top - h) / 2);
  return RECT{x, y, x + w, y + h};
}

}  // namespace

Win32Form::Win32Form(const ui::FormDef& def) : Form(def) {}

Win32Form::~Win32Form() {
  if (!hwnd_) return;
  // Only reached when the program ends with windows still open: detach, then destroy.
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
  for (const Native& n : controls_)
    if (n.hwnd && n.def->kind == ui::Kind::TextBox)
      win32::RemoveWindowSubclass(n.hwnd, EditProc, 1);
  DestroyWindow(hwnd_);
}

bool Win32Form::Create() {
  if (!RegisterFormClass(&FormProc)) return false;
  const ui::FormDef& d = Def();
  // Children clip out of the form's painting; transparent labels paint the form's
  // background themselves (ColorStatic), so they show the stripes beneath them.
  const DWORD style = FrameStyle(d.border) | WS_CLIPCHILDREN;
  const DWORD exStyle = 0;
  const RECT r = CentredFrame(d.clientW, d.clientH, style, exStyle);
  const std::wstring caption = win32::Wide(d.caption);
  CreateWindowExW(exStyle, kClassName, caption.c_str(), style, r.left, r.top, r.right - r.left,
                  r.bottom - r.top, nullptr, nullptr, GetModuleHandleW(nullptr), this);
  if (!hwnd_) return false;
  // A frame of another size than the metrics said (themes, caption wrapping): correct it.
  RECT client{};
  GetClientRect(hwnd_, &client);
  const int dw = d.clientW - client.right, dh = d.clientH - client.bottom;
  if (dw != 0 || dh != 0) {
    const RECT fixed = CentredFrame(d.clientW + dw, d.clientH + dh, style, exStyle);
    MoveWindow(hwnd_, fixed.left, fixed.top, fixed.right - fixed.left, fixed.bottom - fixed.top,
               FALSE);
  }
  CreateControls();
  return true;
}

LRESULT CALLBACK Win32Form::FormProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_NCCREATE) {
    auto* created =
        reinterpret_cast<Win32Form*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
    created->hwnd_ = h;
    SetWindowLongPtrW(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
  }
  auto* self = reinterpret_cast<Win32Form*>(GetWindowLongPtrW(h, GWLP_USERDATA));
  // A handler may close the form and drop the last reference to it: hold one meanwhile.
  auto keep = self ? self->weak_from_this().lock() : nullptr;
  if (!keep) return DefWindowProcW(h, m, w, l);
  return self->Handle(m, w, l);
}

LRESULT Win32Form::Handle(UINT m, WPARAM w, LPARAM l) {
  HWND h = hwnd_;
  switch (m) {
    case WM_ERASEBKGND: {
      RECT rc{};
      GetClientRect(h, &rc);
      PaintBackground(reinterpret_cast<HDC>(w), POINT{0, 0}, rc);
      return 1;
    }
    case WM_CTLCOLORSTATIC:
      return ColorStatic(reinterpret_cast<HDC>(w), reinterpret_cast<HWND>(l));
    case WM_COMMAND:
      OnCommand(LOWORD(w), HIWORD(w), reinterpret_cast<HWND>(l));
      return 0;
    case WM_ACTIVATE:
      if (HIWORD(w) != 0) break;  // minimized: no focus to give
      OnActivate(LOWORD(w) != WA_INACTIVE);
      return 0;
    case WM_CLOSE:
      // A disabled window (behind a modal one) cannot be closed by the user.
      if (IsWindowEnabled(h)) UserCloseBox();
      return 0;
    case WM_NCDESTROY: {
      const LRESULT r = DefWindowProcW(h, m, w, l);
      SetWindowLongPtrW(h, GWLP_USERDATA, 0);
      hwnd_ = nullptr;
      for (Native& n : controls_) n.hwnd = nullptr;
      ReleaseModal();
      if (!Closed()) Close();
      RemoveLive(this);
      return r;
    }
    default:
      break;
  }
  return DefWindowProcW(h, m, w, l);
}

void Win32Form::PaintBackground(HDC dc, POINT origin, const RECT& area) const {
  const ui::FormDef& d = Def();
  FillRect(dc, &area, BrushFor(d.backColor ? Ref(*d.backColor) : GetSysColor(COLOR_BTNFACE)));
  if (Strokes().empty()) return;
  // Each stroke is a box spanning its two corners, both included, in client pixels.
  const COLORREF before = GetDCBrushColor(dc);
  auto* brush = static_cast<HBRUSH>(GetStockObject(DC_BRUSH));
  for (const ui::Stroke& s : Strokes()) {
    const RECT box{std::min(s.x1, s.x2) - origin.x, std::min(s.y1, s.y2) - origin.y,
                   std::max(s.x1, s.x2) + 1 - origin.x, std::max(s.y1, s.y2) + 1 - origin.y};
    RECT visible{};
    if (!IntersectRect(&visible, &box, &area)) continue;
    SetDCBrushColor(dc, Ref(s.color));
    FillRect(dc, &visible, brush);
  }
  SetDCBrushColor(dc, before);
}

LRESULT Win32Form::ColorStatic(HDC dc, HWND label) {
  const Native* n = NativeOf(label);
  if (!n)
    return DefWindowProcW(hwnd_, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                          reinterpret_cast<LPARAM>(label));
  const ui::ControlDef& c = *n->def;
  SetTextColor(dc, c.foreColor ? Ref(*c.foreColor) : GetSysColor(COLOR_BTNTEXT));
  if (c.transparent) {
    POINT origin{0, 0};
    MapWindowPoints(label, hwnd_, &origin, 1);
    RECT rc{};
    GetClientRect(label, &rc);
    PaintBackground(dc, origin, rc);
    SetBkMode(dc, TRANSPARENT);
    return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
  }
  const ui::FormDef& d = Def();
  const COLORREF back = c.backColor   ? Ref(*c.backColor)
                        : d.backColor ? Ref(*d.backColor)
                                      : GetSysColor(COLOR_BTNFACE);
  SetBkColor(dc, back);
  return reinterpret_cast<LRESULT>(BrushFor(back));
}

void Win32Form::OnCommand(int id, int code, HWND from) {
  // Menus, accelerators and the dialog keys' IDOK / IDCANCEL come without a control.
  if (!from || id < kFirstControlId) return;
  const Native* n = NativeOf(from);
  if (!n) return;
  const ui::ControlRef ref = n->def->ref;
  switch (n->def->kind) {
    case ui::Kind::Button:
      if (code == BN_CLICKED) UserClick(ref);
      // The focused button is the default one, so Enter presses it.
      if (code == BN_SETFOCUS) SendMessageW(from, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
      if (code == BN_KILLFOCUS) SendMessageW(from, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
      break;
    case ui::Kind::TextBox:
      if (code == EN_CHANGE) {
        const int len = GetWindowTextLengthW(from);
        std::wstring text(static_cast<std::size_t>(len) + 1, L'\0');
        text.resize(static_cast<std::size_t>(GetWindowTextW(from, text.data(), len + 1)));
        UserEdited(ref, win32::Utf8(text));
      }
      break;
    case ui::Kind::Label:
      break;
  }
}

void Win32Form::OnActivate(bool active) {
  if (!active) {
    HWND focus = GetFocus();
    if (focus && IsChild(hwnd_, focus)) lastFocus_ = focus;
    return;
  }
  if (lastFocus_ && IsWindow(lastFocus_) && IsWindowEnabled(lastFocus_))
    SetFocus(lastFocus_);
  else
    FocusFirst();
}

void Win32Form::FocusFirst() {
  for (const ui::ControlRef& ref : Def().tabOrder) {
    const ui::ControlDef* c = Find(ref);
    Native* n = c ? NativeOf(*c) : nullptr;
    if (n && n->hwnd && IsWindowEnabled(n->hwnd)) {
      SetFocus(n->hwnd);
      return;
    }
  }
  SetFocus(hwnd_);
}

void Win32Form::Show() {
  if (!hwnd_) return;
  ShowWindow(hwnd_, Def().start == ui::StartPos::Maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
  SetForegroundWindow(hwnd_);
  UpdateWindow(hwnd_);
}

void Win32Form::RunModal() {
  if (!hwnd_) return;
  HWND previous = GetActiveWindow();
  modal_.emplace(hwnd_);
  Show();
  MSG msg;
  while (!Closed()) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // for the outer loop
      break;
    }
    if (got < 0) break;
    Dispatch(msg);
  }
  ReleaseModal();
  if (previous && IsWindow(previous) && IsWindowVisible(previous)) SetForegroundWindow(previous);
}

void Win32Form::ReleaseModal() {
  modal_.reset();
}

void Win32Form::NativeSetText(const ui::ControlDef& c, const std::string& text) {
  Native* n = NativeOf(c);
  if (!n || !n->hwnd) return;
  const std::wstring wide = win32::Wide(text);
  settingText_ = true;
  SetWindowTextW(n->hwnd, wide.c_str());
  settingText_ = false;
}

void Win32Form::NativeSetEnabled(const ui::ControlDef& c, bool on) {
  Native* n = NativeOf(c);
  if (!n || !n->hwnd) return;
  const bool hadFocus = GetFocus() == n->hwnd;
  EnableWindow(n->hwnd, on ? TRUE : FALSE);
  // Keys keep reaching the form (Alt+F4) when its focused control goes grey.
  if (!on && hadFocus) SetFocus(hwnd_);
}

void Win32Form::NativeStrokesChanged() {
  if (hwnd_) RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void Win32Form::NativeBringToFront() {
  if (!hwnd_) return;
  if (!IsWindowVisible(hwnd_)) {
    SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return;
  }
  BringWindowToTop(hwnd_);
  SetForegroundWindow(hwnd_);
}

void Win32Form::NativeClose() {
  if (!hwnd_) return;
  // The windows a modal form disabled come back first, so activation passes to them.
  ReleaseModal();
  DestroyWindow(hwnd_);
}

Win32Form::Native* Win32Form::NativeOf(HWND h) {
  if (!h) return nullptr;
  for (Native& n : controls_)
    if (n.hwnd == h) return &n;
  return nullptr;
}

Win32Form::Native* Win32Form::NativeOf(const ui::ControlDef& c) {
  for (Native& n : controls_)
    if (n.def == &c) return &n;
  return nullptr;
}

HWND HwndOf(ui::Form& f) {
  auto* w = dynamic_cast<Win32Form*>(&f);
  return w ? w->Hwnd() : nullptr;
}

}  // namespace win32ui
