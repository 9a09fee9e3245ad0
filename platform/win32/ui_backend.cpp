// Start-up of the window system, form creation, message boxes and the quit.
#include <windows.h>
// The other system headers need the types of windows.h first.
#include <commctrl.h>

#include "platform/win32/ui_form.h"
#include "platform/win32/win32_syslib.h"
#include "platform/win32/win32_text.h"

namespace ui::backend {

void Init() {
  // DLLs already come from the system folder only (dlls_from_system.cpp).
  INITCOMMONCONTROLSEX icc{};
  icc.dwSize = sizeof icc;
  icc.dwICC = ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES;
  // Loading the common controls now, under the program's manifest, gives every later
  // control their current look.
  if (auto init = win32::SystemFunction<decltype(InitCommonControlsEx)>(L"comctl32.dll",
                                                                        "InitCommonControlsEx"))
    init(&icc);
}

std::shared_ptr<Form> CreateForm(const FormDef& def) {
  auto form = std::make_shared<win32ui::Win32Form>(def);
  if (form->Create()) win32ui::AddLive(form);
  return form;
}

Answer ShowMessageBox(const std::string& prompt, Buttons buttons, const std::string& caption) {
  HWND owner = win32ui::OwnerWindow();
  // Modal to the whole program, as the owner alone would be disabled by the box itself.
  win32ui::ModalScope modal(owner);
  const std::wstring text = win32::Wide(prompt);
  const std::wstring title = win32::Wide(caption);
  const UINT kinds[] = {MB_OK, MB_YESNO, MB_RETRYCANCEL};
  const UINT type = kinds[static_cast<int>(buttons)] | MB_SETFOREGROUND;
  const int chosen = MessageBoxW(owner, text.c_str(), title.c_str(), type);
  switch (buttons) {
    case Buttons::OK:
      return Answer::OK;
    case Buttons::YesNo:
      return chosen == IDYES ? Answer::Yes : Answer::No;
    case Buttons::RetryCancel:
      break;
  }
  return chosen == IDRETRY ? Answer::Retry : Answer::Cancel;
}

void Quit(int exitCode) {
  // Open files close with the process; a started program lives on.
  ExitProcess(static_cast<UINT>(exitCode));
}

}  // namespace ui::backend
