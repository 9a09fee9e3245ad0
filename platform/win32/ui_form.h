#pragma once
// A form realised as a top-level window with standard child controls (BUTTON, EDIT, STATIC).
// The portable Form holds texts, states and strokes; this class shows them and turns window
// messages into the Form's user events.
#include <windows.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui.h"

namespace win32ui {

// While it lives, every other form window that was enabled is disabled, as behind a modal
// window; they come back when it ends.
class ModalScope {
 public:
  explicit ModalScope(HWND keep);
  ~ModalScope();
  ModalScope(const ModalScope&) = delete;
  ModalScope& operator=(const ModalScope&) = delete;

 private:
  std::vector<HWND> disabled_;
};

// Dialog-like control identifiers: the first control of the table gets this one.
inline constexpr int kFirstControlId = 100;

class Win32Form final : public ui::Form {
 public:
  explicit Win32Form(const ui::FormDef& def);
  ~Win32Form() override;

  // Creates the window hidden, with its controls; false when the system refused.
  bool Create();
  HWND Hwnd() const { return hwnd_; }
  int Dpi() const { return dpi_; }

  void Show() override;
  void RunModal() override;

 protected:
  void NativeSetText(const ui::ControlDef& c, const std::string& text) override;
  void NativeSetEnabled(const ui::ControlDef& c, bool on) override;
  void NativeStrokesChanged() override;
  void NativeBringToFront() override;
  void NativeClose() override;

 private:
  struct Native {
    const ui::ControlDef* def = nullptr;
    HWND hwnd = nullptr;
    wchar_t highSurrogate = 0;  // first half of a character typed as two units
  };

  static LRESULT CALLBACK FormProc(HWND h, UINT m, WPARAM w, LPARAM l);
  static LRESULT CALLBACK EditProc(HWND h, UINT m, WPARAM w, LPARAM l, UINT_PTR id, DWORD_PTR self);
  LRESULT Handle(UINT m, WPARAM w, LPARAM l);
  LRESULT HandleEdit(Native& n, UINT m, WPARAM w, LPARAM l);
  bool KeyFromEdit(Native& n, WPARAM& ch);

  void FitFrame();
  void OnDpiChanged(int dpi, const RECT& suggested);
  void CreateControls();
  HWND CreateControl(std::size_t index);
  RECT ControlRect(const ui::ControlDef& c) const;
  HFONT ControlFont(const ui::ControlDef& c) const;
  Native* NativeOf(HWND h);
  Native* NativeOf(const ui::ControlDef& c);

  void PaintBackground(HDC dc, POINT origin, const RECT& area) const;
  LRESULT ColorStatic(HDC dc, HWND label);
  void OnCommand(int id, int code, HWND from);
  void OnActivate(bool active);
  void FocusFirst();
  void ReleaseModal();

  HWND hwnd_ = nullptr;
  int dpi_ = 96;                  // the DPI the window is laid out for
  std::vector<Native> controls_;  // by index in the table
  HWND lastFocus_ = nullptr;
  bool settingText_ = false;         // the program itself is setting an edit's text
  std::optional<ModalScope> modal_;  // while this form runs modally
};

// The form behind a window handle, or null.
Win32Form* FormOf(HWND h);
HWND HwndOf(ui::Form& f);

// The live forms of the program in order of creation; the last to go ends Run.
void AddLive(std::shared_ptr<Win32Form> f);
void RemoveLive(const Win32Form* f);
std::size_t LiveCount();

// The window a message box or picker belongs to: the active form, else the last visible one.
HWND OwnerWindow();

// One message through the dialog keys (Tab, Enter on a button) of its form, then dispatched.
void Dispatch(MSG& msg);

}  // namespace win32ui
