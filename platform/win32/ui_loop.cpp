// The program's live forms, the message loop and the app-modal helpers.
#include <algorithm>

#include "platform/win32/ui_form.h"

namespace win32ui {

namespace {

std::vector<std::shared_ptr<Win32Form>>& Live() {
  static std::vector<std::shared_ptr<Win32Form>> forms;
  return forms;
}

}  // namespace

void AddLive(std::shared_ptr<Win32Form> f) {
  Live().push_back(std::move(f));
}

void RemoveLive(const Win32Form* f) {
  auto& forms = Live();
  auto it = std::find_if(forms.begin(), forms.end(), [f](const auto& p) { return p.get() == f; });
  if (it == forms.end()) return;
  std::shared_ptr<Win32Form> last = std::move(*it);  // freed once the list is consistent
  forms.erase(it);
}

std::size_t LiveCount() {
  return Live().size();
}

Win32Form* FormOf(HWND h) {
  if (!h) return nullptr;
  for (const auto& f : Live())
    if (f->Hwnd() == h) return f.get();
  return nullptr;
}

HWND OwnerWindow() {
  HWND active = GetActiveWindow();
  if (FormOf(active)) return active;
  const auto& forms = Live();
  for (auto it = forms.rbegin(); it != forms.rend(); ++it)
    if ((*it)->Hwnd() && IsWindowVisible((*it)->Hwnd())) return (*it)->Hwnd();
  return nullptr;
}

ModalScope::ModalScope(HWND keep) {
  for (const auto& f : Live()) {
    HWND h = f->Hwnd();
    if (h && h != keep && IsWindowEnabled(h)) {
      EnableWindow(h, FALSE);
      disabled_.push_back(h);
    }
  }
}

ModalScope::~ModalScope() {
  for (HWND h : disabled_)
    if (IsWindow(h)) EnableWindow(h, TRUE);
}

namespace {

// Enter presses the focused push button, as in a dialog; the dialog keys alone do that only
// for a form's default button.
bool PressFocusedButton(HWND root, const MSG& msg) {
  if (msg.message != WM_KEYDOWN || msg.wParam != VK_RETURN) return false;
  HWND focus = GetFocus();
  if (!focus || GetParent(focus) != root || !IsWindowEnabled(focus)) return false;
  const LRESULT code = SendMessageW(focus, WM_GETDLGCODE, 0, 0);
  if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) return false;
  SendMessageW(root, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(focus), BN_CLICKED),
               reinterpret_cast<LPARAM>(focus));
  return true;
}

}  // namespace

void Dispatch(MSG& msg) {
  HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
  if (root && FormOf(root)) {
    if (PressFocusedButton(root, msg) || IsDialogMessageW(root, &msg)) return;
  }
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

}  // namespace win32ui

namespace ui::backend {

// Ends once no window is open after a message has been handled, not the moment the list
// empties: a handler may close the last window and then open the next one.
int Run() {
  MSG msg{};
  while (win32ui::LiveCount() > 0) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) return static_cast<int>(msg.wParam);
    if (got < 0) return 1;
    win32ui::Dispatch(msg);
  }
  return 0;
}

}  // namespace ui::backend
