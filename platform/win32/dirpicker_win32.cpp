// The directory picker: the system's folder dialog, or the older folder browser where the
// new one is not available.
#include <windows.h>
// The other system headers need the types of windows.h first.
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <optional>

#include "platform/dirpicker.h"
#include "platform/win32/ui_form.h"
#include "platform/win32/win32_syslib.h"
#include "platform/win32/win32_text.h"

namespace dirpicker {

namespace {

void FreeTaskMemory(void* p) {
  if (auto free = win32::SystemFunction<decltype(CoTaskMemFree)>(L"ole32.dll", "CoTaskMemFree"))
    free(p);
}

// The folder dialog's answer; nullopt when it could not be shown at all.
std::optional<std::string> PickWithFileDialog(HWND owner) {
  auto create = win32::SystemFunction<decltype(CoCreateInstance)>(L"ole32.dll", "CoCreateInstance");
  IFileOpenDialog* dialog = nullptr;
  if (!create ||
      FAILED(create(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialog))))
    return std::nullopt;
  std::optional<std::string> answer;
  FILEOPENDIALOGOPTIONS options = 0;
  if (SUCCEEDED(dialog->GetOptions(&options)) &&
      SUCCEEDED(dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM |
                                   FOS_PATHMUSTEXIST))) {
    const HRESULT shown = dialog->Show(owner);
    IShellItem* item = nullptr;
    PWSTR path = nullptr;
    if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED)) {
      answer = kUserCancel;
    } else if (SUCCEEDED(shown) && SUCCEEDED(dialog->GetResult(&item))) {
      if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
        answer = win32::Utf8(path);
        FreeTaskMemory(path);
      } else {
        answer = kUserCancel;  // a place outside the file system is no directory
      }
      item->Release();
    }
  }
  dialog->Release();
  return answer;
}

std::string PickWithFolderBrowser(HWND owner) {
  BROWSEINFOW info{};
  info.hwndOwner = owner;
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  auto browse =
      win32::SystemFunction<decltype(SHBrowseForFolderW)>(L"shell32.dll", "SHBrowseForFolderW");
  auto pathOf =
      win32::SystemFunction<decltype(SHGetPathFromIDListW)>(L"shell32.dll", "SHGetPathFromIDListW");
  PIDLIST_ABSOLUTE chosen = browse && pathOf ? browse(&info) : nullptr;
  if (!chosen) return kUserCancel;
  wchar_t path[MAX_PATH] = {};
  const bool ok = pathOf(chosen, path);
  FreeTaskMemory(chosen);
  return ok ? win32::Utf8(path) : kUserCancel;
}

}  // namespace

std::string DirBrowse(ui::Form& owner) {
  // COM is started only when the picker is first wanted: most runs never open it.
  static const bool comStarted = [] {
    auto co = win32::SystemFunction<decltype(CoInitializeEx)>(L"ole32.dll", "CoInitializeEx");
    return co && SUCCEEDED(co(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
  }();
  (void)comStarted;
  HWND window = win32ui::HwndOf(owner);
  win32ui::ModalScope modal(window);
  std::optional<std::string> answer = PickWithFileDialog(window);
  if (!answer) answer = PickWithFolderBrowser(window);
  return *answer;
}

}  // namespace dirpicker
