#include "platform/win32/ui_form.h"

#include <commctrl.h>

#include <algorithm>
#include <map>

#include "platform/ui_scale.h"
#include "platform/win32/ui_dpi.h"
#include "platform/win32/ui_fonts.h"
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

// Children clip out of the form's painting; transparent labels paint the form's background
// themselves (ColorStatic), so they show the stripes beneath them.
DWORD FormStyle(const ui::FormDef& d) {
  return FrameStyle(d.border) | WS_CLIPCHILDREN;
}
constexpr DWORD kFormExStyle = 0;

// A window of this size centred on the work area.
RECT Centred(int w, int h) {
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int x = std::max<int>(work.left, work.left + (work.right - work.left - w) / 2);
  const int y = std::max<int>(work.top, work.top + (work.bottom - work.top - h) / 2);
  return RECT{x, y, x + w, y + h};
}

// The window rectangle that gives the client area asked for, centred on the work area.
RECT CentredFrame(int clientW, int clientH, DWORD style, DWORD exStyle, int dpi) {
  RECT r{0, 0, clientW, clientH};
  AdjustFrame(r, style, exStyle, dpi);
  return Centred(r.right - r.left, r.bottom - r.top);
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
  dpi_ = SystemDpi();
  const RECT r = CentredFrame(ui::Scaled(d.clientW, dpi_), ui::Scaled(d.clientH, dpi_),
                              FormStyle(d), kFormExStyle, dpi_);
  const std::wstring caption = win32::Wide(d.caption);
  CreateWindowExW(kFormExStyle, kClassName, caption.c_str(), FormStyle(d), r.left, r.top,
                  r.right - r.left, r.bottom - r.top, nullptr, nullptr, GetModuleHandleW(nullptr),
                  this);
  if (!hwnd_) return false;
  // On a monitor of another DPI than the system's, the window is laid out for that one.
  dpi_ = WindowDpi(hwnd_);
  FitFrame();
  CreateControls();
  return true;
}

// The client area the table gives at the window's DPI, centred. The window grows by what its
// client area lacks: a frame of another size than the metrics said (themes, caption
// wrapping), or a monitor of another DPI than the one it was made for.
void Win32Form::FitFrame() {
  const ui::FormDef& d = Def();
  RECT client{}, frame{};
  GetClientRect(hwnd_, &client);
  GetWindowRect(hwnd_, &frame);
  const int dw = ui::Scaled(d.clientW, dpi_) - client.right;
  const int dh = ui::Scaled(d.clientH, dpi_) - client.bottom;
  if (dw == 0 && dh == 0) return;
  const RECT fixed = Centred(frame.right - frame.left + dw, frame.bottom - frame.top + dh);
  MoveWindow(hwnd_, fixed.left, fixed.top, fixed.right - fixed.left, fixed.bottom - fixed.top,
             FALSE);
}

// The window moved to a monitor of another DPI: the system's suggested frame, and every
// control and font again at the new DPI.
void Win32Form::OnDpiChanged(int dpi, const RECT& suggested) {
  dpi_ = dpi;
  SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  for (const Native& n : controls_) {
    if (!n.hwnd) continue;
    const RECT r = ControlRect(*n.def);
    MoveWindow(n.hwnd, r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
    SendMessageW(n.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(ControlFont(*n.def)), FALSE);
  }
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

RECT Win32Form::ControlRect(const ui::ControlDef& c) const {
  const ui::Box b = ui::ScaledBox(c.x, c.y, c.w, c.h, dpi_);
  return RECT{b.left, b.top, b.right, b.bottom};
}

HFONT Win32Form::ControlFont(const ui::ControlDef& c) const {
  return FontFor(c.font ? c.font : Def().font, dpi_);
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
    case kDpiChanged:
      OnDpiChanged(LOWORD(w), *reinterpret_cast<const RECT*>(l));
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
  // Each stroke is a box spanning its two corners, both included, scaled to the window's DPI.
  const COLORREF before = GetDCBrushColor(dc);
  auto* brush = static_cast<HBRUSH>(GetStockObject(DC_BRUSH));
  for (const ui::Stroke& s : Strokes()) {
    const int x = std::min(s.x1, s.x2), y = std::min(s.y1, s.y2);
    const ui::Box b =
        ui::ScaledBox(x, y, std::max(s.x1, s.x2) + 1 - x, std::max(s.y1, s.y2) + 1 - y, dpi_);
    const RECT box{b.left - origin.x, b.top - origin.y, b.right - origin.x, b.bottom - origin.y};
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
  if (c.kind == ui::Kind::TextBox) {
    // A read-only text keeps the look of a text box, not of the form behind it.
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
  }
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
