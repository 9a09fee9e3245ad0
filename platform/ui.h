#pragma once
// Forms and controls, message boxes, modal windows and the event loop.
//
// A window unit describes its form as a table (FormDef) and binds its handlers to a Form.
// The portable Form keeps each control's text, enabled state and the retained drawing, and
// raises the handlers; a backend only realises it on a screen (or in memory for tests).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

struct Color {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Color&) const = default;
};

struct Font {
  std::string face;
  double points = 8.25;
  bool bold = false;
  bool italic = false;
};

enum class Kind { Label, Button, TextBox };
enum class Align { Left, Center };

// A control by name, and by index for members of a control array (-1: not an array).
struct ControlRef {
  std::string name;
  int index = -1;
  ControlRef() = default;
  ControlRef(const char* n, int i = -1) : name(n), index(i) {}
  ControlRef(std::string n, int i = -1) : name(std::move(n)), index(i) {}
  auto operator<=>(const ControlRef&) const = default;
};

struct ControlDef {
  ControlRef ref;
  Kind kind = Kind::Label;
  std::string text;
  int x = 0, y = 0, w = 0, h = 0;  // pixels of the client area at 96 DPI
  std::optional<Font> font;        // none: the form's font
  Align align = Align::Left;
  bool transparent = false;
  std::optional<Color> foreColor;
  std::optional<Color> backColor;
  bool border = false;       // label: single-line border
  bool multiLine = false;    // text box: several lines, long lines wrap
  bool vScroll = false;      // text box: vertical scroll bar
  bool refuseEdits = false;  // text box: no key, paste or cut may alter the text
  // Text box: the label that names it. It comes just before the box in the window order,
  // where a screen reader looks for a field's name.
  std::optional<ControlRef> label;
};

enum class Border { FixedSingle, Sizable };
enum class StartPos { CenterScreen, Maximized };

struct FormDef {
  std::string name;
  std::string caption;
  Border border = Border::FixedSingle;
  StartPos start = StartPos::CenterScreen;
  int clientW = 0, clientH = 0;    // at 96 DPI, as every length and font of the table
  std::optional<Color> backColor;  // none: the system's window colour
  std::optional<Font> font;        // none: the default dialog font
  std::vector<ControlDef> controls;
  std::vector<ControlRef> tabOrder;  // the first one holds the focus when the form opens
};

// One retained stroke: a box spanning two corners, filled with its colour (96 DPI).
struct Stroke {
  int x1, y1, x2, y2;
  Color color;
};

class Form : public std::enable_shared_from_this<Form> {
 public:
  explicit Form(FormDef def);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const FormDef& Def() const { return def_; }
  const std::string& Name() const { return def_.name; }
  const ControlDef* Find(const ControlRef& c) const;

  // Binding handlers (before the form loads).
  void OnLoad(std::function<void()> fn) { load_ = std::move(fn); }
  void OnClick(const ControlRef& c, std::function<void()> fn);
  void OnChange(const ControlRef& c, std::function<void()> fn);
  // The handler may replace the character; 0 swallows the key.
  void OnKeyPress(const ControlRef& c, std::function<void(char32_t&)> fn);

  // Operations for handlers.
  std::string Text(const ControlRef& c) const;
  void SetText(const ControlRef& c, const std::string& text);  // Change only when it differs
  bool Enabled(const ControlRef& c) const;
  void SetEnabled(const ControlRef& c, bool on);
  void DrawBox(int x1, int y1, int x2, int y2, Color color);
  const std::vector<Stroke>& Strokes() const { return strokes_; }
  void BringToFront();
  void Close();  // close and discard; no handler of this form runs afterwards
  bool Closed() const { return closed_; }

  // Events from the backend, on behalf of the user.
  void Load();
  void UserClick(const ControlRef& c);  // nothing happens on a disabled button
  void UserEdited(const ControlRef& c, const std::string& text);
  bool UserKey(const ControlRef& c, char32_t& ch);  // false: the key is swallowed
  void UserCloseBox() { Close(); }

  // Backend side.
  virtual void Show() = 0;      // becomes visible without waiting
  virtual void RunModal() = 0;  // becomes visible; returns once closed, others disabled

 protected:
  virtual void NativeSetText(const ControlDef& c, const std::string& text) = 0;
  virtual void NativeSetEnabled(const ControlDef& c, bool on) = 0;
  virtual void NativeStrokesChanged() {}
  virtual void NativeBringToFront() = 0;
  virtual void NativeClose() = 0;

 private:
  struct State {
    std::string text;
    bool enabled = true;
  };
  State& StateOf(const ControlRef& c);
  const State& StateOf(const ControlRef& c) const;

  FormDef def_;
  std::map<ControlRef, State> state_;
  std::function<void()> load_;
  std::map<ControlRef, std::function<void()>> click_, change_;
  std::map<ControlRef, std::function<void(char32_t&)>> keyPress_;
  std::vector<Stroke> strokes_;
  bool closed_ = false;
};

using Binder = std::function<void(Form&)>;

// Creates the form, binds its handlers, runs its Load handler, then shows it.
std::shared_ptr<Form> Open(const FormDef& def, const Binder& bind);
// As Open, then waits until the form has closed.
void OpenModal(const FormDef& def, const Binder& bind);

enum class Buttons { OK, YesNo, RetryCancel };
enum class Answer { OK, Yes, No, Retry, Cancel };

inline constexpr const char* kProgramTitle = "setup";
// A modal message box without icon; an empty caption shows the program's title.
Answer MsgBox(const std::string& prompt, Buttons buttons = Buttons::OK,
              const std::string& caption = "");
// Told of every message box once it has been answered (for a log); null for none.
using MsgBoxObserver =
    std::function<void(const std::string& prompt, const std::string& caption, Answer answer)>;
void ObserveMsgBoxes(MsgBoxObserver observer);

// Ends the program at once with this exit code: no handler and nothing after the call runs.
[[noreturn]] void Quit(int exitCode = 0);

// Runs the event loop until the last window has closed; the process exit code.
int Run();

// Implemented by the backend.
namespace backend {
void Init();
std::shared_ptr<Form> CreateForm(const FormDef& def);
Answer ShowMessageBox(const std::string& prompt, Buttons buttons, const std::string& caption);
[[noreturn]] void Quit(int exitCode);
int Run();
}  // namespace backend

}  // namespace ui
