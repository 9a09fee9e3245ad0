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
  if (forms.empty()) PostQuitMessage(0);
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

std::vector<HWND> DisableOthers(HWND keep) {
  std::vector<HWND> disabled;
  for (const auto& f : Live()) {
    HWND h = f->Hwnd();
    if (h && h != keep && IsWindowEnabled(h)) {
      EnableWindow(h, FALSE);
      disabled.push_back(h);
    }
  }
  return disabled;
}

void Reenable(std::vector<HWND>& windows) {
  for (HWND h : windows)
    if (IsWindow(h)) EnableWindow(h, TRUE);
  windows.clear();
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

int Run() {
  if (win32ui::LiveCount() == 0) return 0;
  MSG msg{};
  BOOL got;
  while ((got = GetMessageW(&msg, nullptr, 0, 0)) > 0) win32ui::Dispatch(msg);
  return got == 0 ? static_cast<int>(msg.wParam) : 1;
}

}  // namespace ui::backend
