// e2e_driver: starts a program and plays a scenario against its windows, the way a user
// would: waits for windows, reads texts, clicks buttons, types into edit boxes, answers
// message boxes. Every step waits a bounded time; the first step that does not come true
// ends the run with a report naming it and a dump of the program's windows.
//
// Steps (windows by exact caption, controls as edit#N / static#N in the order Wine lists
// them, buttons by text without the & marks):
//   wait-window CAPTION            wait-gone CAPTION           expect-windows COUNT
//   click CAPTION BUTTON           expect-enabled CAPTION BUTTON  expect-disabled ...
//   settext CAPTION edit#N TEXT    type CAPTION edit#N TEXT
//   expect-text CAPTION edit#N|static#N|any-static TEXT
//   expect-message CAPTION PROMPT [BUTTONS]   answer BUTTON   (PROMPT "*": any prompt)
//   close CAPTION (the close box)  expect-exit   screenshot FILE.bmp (the whole screen)
//   expect-exit-code N             wait-file PATH   delete-file PATH
//   no-windows MS (still running, and no window of it, shown or hidden, for MS ms)
//   no-windows-until-exit [any] (no window of it at any moment until it ends; with "any",
//     no new visible window of any process either, such as a program it starts)
//   press CAPTION Enter|Escape|Tab (to the control that has the focus)
//   expect-focus CAPTION CONTROL   (CONTROL: class#N, e.g. button#2, or a button's text)
// Layout, in pixels at 96 DPI scaled to the DPI that layout-dpi sets (96 until then), each
// length within a pixel:
//   layout-dpi DPI                 expect-client CAPTION W H
//   expect-rect CAPTION CONTROL X Y W H
//   expect-font CAPTION edit#N FACE POINTS regular|bold|italic|bold-italic
//   expect-stripes CAPTION COUNT PITCH (COUNT stripes PITCH apart, as far as the window goes)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "layout.h"
#include "screenshot.h"
#include "script.h"
#include "winfind.h"

namespace e2e {
namespace {

constexpr DWORD kPollMs = 50;

struct Failure {
  std::string why;
};

class Driver {
 public:
  Driver(HANDLE process, DWORD pid, DWORD timeoutMs)
      : process_(process), pid_(pid), timeoutMs_(timeoutMs) {}

  void Run(const Step& s);
  bool Running() const { return WaitForSingleObject(process_, 0) == WAIT_TIMEOUT; }
  DWORD Pid() const { return pid_; }

 private:
  using Probe = std::function<bool(std::string& why)>;

  // Polls until the probe holds; throws with the probe's last explanation otherwise.
  void Await(const Probe& probe, bool processMayEnd = false);

  // A step's verb, the number of arguments it takes and its handler.
  struct Verb {
    const char* name;
    size_t minArgs, maxArgs;
    void (Driver::*run)(const Step& s);
  };
  static const Verb kVerbs[];

  void WaitWindow(const Step& s);
  void WaitGone(const Step& s);
  void ExpectWindows(const Step& s);
  void Click(const Step& s);
  void ExpectEnabled(const Step& s);
  void SetText(const Step& s);
  void Type(const Step& s);
  void ExpectText(const Step& s);
  void ExpectMessage(const Step& s);
  void Answer(const Step& s);
  void Close(const Step& s);
  void Screenshot(const Step& s);
  void ExpectExitCode(const Step& s);
  void WaitFile(const Step& s);
  void DeleteNamedFile(const Step& s);
  void NoWindows(const Step& s);
  void ExpectExit(const Step& s);
  void Press(const Step& s);
  void ExpectFocus(const Step& s);
  void LayoutDpi(const Step& s);
  void ExpectClient(const Step& s);
  void ExpectRect(const Step& s);
  void ExpectFont(const Step& s);
  void ExpectStripes(const Step& s);
  // Polls until the check of the window (and the control, if named) comes back empty.
  void AwaitLayout(const Step& s, const std::function<std::string(HWND top, HWND control)>& check,
                   bool withControl = true);

  HWND Window(const std::string& caption, std::string& why, bool dialogOnly = false);
  HWND Button(HWND top, const std::string& text, std::string& why);
  HWND Control(HWND top, const std::string& selector, std::string& why);
  void WaitClosed(HWND w);

  HANDLE process_;
  DWORD pid_;
  DWORD timeoutMs_;
  HWND messageBox_ = nullptr;
  int dpi_ = 96;
};

std::string ExitDescription(HANDLE process) {
  DWORD code = 0;
  GetExitCodeProcess(process, &code);
  return "the program has ended (exit code " + std::to_string(code) + ")";
}

void Driver::Await(const Probe& probe, bool processMayEnd) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs_;
  std::string why = "nothing seen yet";
  for (;;) {
    if (probe(why)) return;
    if (!processMayEnd && !Running()) throw Failure{ExitDescription(process_) + "; " + why};
    if (GetTickCount64() > deadline)
      throw Failure{"timed out after " + std::to_string(timeoutMs_ / 1000) + " s: " + why};
    Sleep(kPollMs);
  }
}

HWND Driver::Window(const std::string& caption, std::string& why, bool dialogOnly) {
  auto found = WindowsCaptioned(pid_, Wide(caption), dialogOnly);
  if (found.empty()) {
    why =
        std::string(dialogOnly ? "no message box" : "no window") + " captioned \"" + caption + "\"";
    return nullptr;
  }
  return found.front();
}

HWND Driver::Button(HWND top, const std::string& text, std::string& why) {
  for (HWND b : ControlsOfClass(top, L"Button")) {
    if (WithoutMnemonic(TextOf(b)) != Wide(text)) continue;
    if (!IsWindowVisible(b)) {
      why = "button \"" + text + "\" is hidden";
      return nullptr;
    }
    return b;
  }
  why = "no button \"" + text + "\"";
  return nullptr;
}

// "edit#2": the second Edit; "static#1": the first Static; else a button's text.
HWND Driver::Control(HWND top, const std::string& selector, std::string& why) {
  size_t hash = selector.find('#');
  if (hash == std::string::npos) return Button(top, selector, why);
  std::string cls = selector.substr(0, hash);
  int n = std::atoi(selector.c_str() + hash + 1);
  auto controls = ControlsOfClass(top, Wide(cls));
  if (n < 1 || size_t(n) > controls.size()) {
    why = "no " + selector + " (" + std::to_string(controls.size()) + " of that class)";
    return nullptr;
  }
  return controls[n - 1];
}

void Driver::WaitClosed(HWND w) {
  Await(
      [w](std::string& why) {
        why = "the window is still open";
        return !IsWindow(w) || !IsWindowVisible(w);
      },
      true);
}

void Driver::WaitWindow(const Step& s) {
  Await([&](std::string& why) { return Window(s.args[0], why) != nullptr; });
}

void Driver::WaitGone(const Step& s) {
  Await(
      [&](std::string& why) {
        why = "window \"" + s.args[0] + "\" is still shown";
        return WindowsCaptioned(pid_, Wide(s.args[0]), false).empty();
      },
      true);
}

void Driver::ExpectWindows(const Step& s) {
  const size_t want = std::stoul(s.args[0]);
  Await([&](std::string& why) {
    auto all = TopWindows(pid_);
    why = std::to_string(all.size()) + " visible windows:";
    for (HWND w : all) why += " \"" + Visible(Utf8(TextOf(w))) + "\"";
    return all.size() == want;
  });
}

void Driver::Click(const Step& s) {
  HWND button = nullptr;
  Await([&](std::string& why) {
    HWND top = Window(s.args[0], why);
    if (!top || !(button = Button(top, s.args[1], why))) return false;
    why = "button \"" + s.args[1] + "\" stays disabled";
    return IsWindowEnabled(button) != FALSE;
  });
  // Posted, not sent: the click may open a modal window that holds the program's thread.
  PostMessageW(button, BM_CLICK, 0, 0);
}

void Driver::ExpectEnabled(const Step& s) {
  const bool want = s.verb == "expect-enabled";
  Await([&](std::string& why) {
    HWND top = Window(s.args[0], why);
    HWND button = top ? Button(top, s.args[1], why) : nullptr;
    if (!button) return false;
    why = "button \"" + s.args[1] + "\" is " + (want ? "disabled" : "enabled");
    return (IsWindowEnabled(button) != FALSE) == want;
  });
}

void Driver::SetText(const Step& s) {
  Await([&](std::string& why) {
    HWND top = Window(s.args[0], why);
    HWND edit = top ? Control(top, s.args[1], why) : nullptr;
    if (!edit) return false;
    std::wstring text = Wide(s.args[2]);
    DWORD_PTR ignored;
    SendMessageTimeoutW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                        SMTO_ABORTIFHUNG, timeoutMs_, &ignored);
    why = s.args[1] + " reads \"" + Visible(Utf8(TextOf(edit))) + "\" after setting it";
    return TextOf(edit) == text;
  });
}

void Driver::Type(const Step& s) {
  // type CAPTION edit#N TEXT: characters as the keyboard would deliver them (WM_CHAR,
  // posted, through the program's message loop).
  HWND edit = nullptr;
  Await([&](std::string& why) {
    HWND top = Window(s.args[0], why);
    return top && (edit = Control(top, s.args[1], why)) != nullptr;
  });
  const std::wstring text = Wide(s.args[2]);
  for (wchar_t ch : text) PostMessageW(edit, WM_CHAR, ch, 1);
  // Each sent message is handled at the program's next look into its queue, that is
  // after the posted message before it has been dispatched: once one more has come back
  // than characters were posted, all of them have been handled.
  for (size_t i = 0; i <= text.size() + 1; ++i) {
    DWORD_PTR ignored;
    SendMessageTimeoutW(edit, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, timeoutMs_, &ignored);
  }
}

void Driver::ExpectText(const Step& s) {
  Await([&](std::string& why) {
    HWND top = Window(s.args[0], why);
    if (!top) return false;
    if (s.args[1] == "any-static") {
      why = "no Static reads \"" + Visible(s.args[2]) + "\"";
      for (HWND c : ControlsOfClass(top, L"Static"))
        if (TextOf(c) == Wide(s.args[2])) return true;
      return false;
    }
    HWND c = Control(top, s.args[1], why);
    if (!c) return false;
    std::string now = Utf8(TextOf(c));
    why = s.args[1] + " reads \"" + Visible(now) + "\"";
    return now == s.args[2];
  });
}

void Driver::ExpectMessage(const Step& s) {
  // expect-message CAPTION PROMPT [BUTTONS]: BUTTONS like "Yes,No" or "OK".
  Await([&](std::string& why) {
    why = "no message box captioned \"" + s.args[0] + "\"";
    for (HWND box : WindowsCaptioned(pid_, Wide(s.args[0]), true)) {
      HWND label = GetDlgItem(box, 0xFFFF);
      std::string prompt = label ? Utf8(TextOf(label)) : "";
      std::string buttons;
      for (HWND b : ControlsOfClass(box, L"Button")) {
        if (!IsWindowVisible(b)) continue;
        if (!buttons.empty()) buttons += ',';
        buttons += Utf8(WithoutMnemonic(TextOf(b)));
      }
      why = "message box \"" + s.args[0] + "\" says \"" + Visible(prompt) + "\" with buttons " +
            buttons;
      if ((s.args[1] == "*" || prompt == s.args[1]) &&
          (s.args.size() < 3 || buttons == s.args[2])) {
        messageBox_ = box;
        return true;
      }
    }
    return false;
  });
}

void Driver::Answer(const Step& s) {
  if (!messageBox_ || !IsWindow(messageBox_))
    throw Failure{"no message box to answer (use expect-message first)"};
  std::string why;
  HWND button = Button(messageBox_, s.args[0], why);
  if (!button) throw Failure{why};
  PostMessageW(button, BM_CLICK, 0, 0);
  WaitClosed(messageBox_);
  messageBox_ = nullptr;
}

void Driver::Close(const Step& s) {
  HWND top = nullptr;
  Await([&](std::string& why) { return (top = Window(s.args[0], why)) != nullptr; });
  PostMessageW(top, WM_CLOSE, 0, 0);
  WaitClosed(top);
}

void Driver::Screenshot(const Step& s) {
  Sleep(300);  // let the last window finish drawing
  if (std::string why = SaveScreen(Wide(s.args[0])); !why.empty()) throw Failure{why};
}

void Driver::ExpectExitCode(const Step& s) {
  DWORD code = 0;
  if (Running() || !GetExitCodeProcess(process_, &code))
    throw Failure{"the program is still running"};
  if (std::to_string(code) != s.args[0])
    throw Failure{"exit code " + std::to_string(code) + ", expected " + s.args[0]};
}

void Driver::WaitFile(const Step& s) {
  Await(
      [&](std::string& why) {
        why = "no file " + s.args[0];
        return GetFileAttributesW(Wide(s.args[0]).c_str()) != INVALID_FILE_ATTRIBUTES;
      },
      true);
}

void Driver::DeleteNamedFile(const Step& s) {
  if (!DeleteFileW(Wide(s.args[0]).c_str())) throw Failure{"cannot delete " + s.args[0]};
}

void Driver::NoWindows(const Step& s) {
  const bool untilExit = s.verb == "no-windows-until-exit";
  const bool anyProcess = untilExit && !s.args.empty() && s.args[0] == "any";
  const ULONGLONG end = GetTickCount64() + (untilExit ? timeoutMs_ : std::stoul(s.args[0]));
  const std::vector<HWND> before = TopWindows(0);  // the desktop's own, and the driver's
  for (;;) {
    if (!TopWindows(pid_, true).empty())
      throw Failure{"the program has a window:\n" + Describe(pid_)};
    for (HWND w : anyProcess ? TopWindows(0) : std::vector<HWND>{}) {
      if (std::find(before.begin(), before.end(), w) != before.end()) continue;
      DWORD owner = 0;
      GetWindowThreadProcessId(w, &owner);
      throw Failure{"another program shows a window:\n" + Describe(owner)};
    }
    if (!Running()) {
      if (untilExit) break;
      throw Failure{ExitDescription(process_) + " too early"};
    }
    if (GetTickCount64() > end) {
      if (untilExit) throw Failure{"the program is still running"};
      break;
    }
    Sleep(10);
  }
}

void Driver::ExpectExit(const Step&) {
  Await(
      [&](std::string& why) {
        why = "the program is still running";
        return !Running();
      },
      true);
}

void Driver::Press(const Step& s) {
  static const struct {
    const char* name;
    WPARAM vk;
  } kKeys[] = {{"Enter", VK_RETURN}, {"Escape", VK_ESCAPE}, {"Tab", VK_TAB}};
  WPARAM vk = 0;
  for (const auto& k : kKeys)
    if (s.args[1] == k.name) vk = k.vk;
  if (!vk) throw Failure{"unknown key " + s.args[1]};
  HWND target = nullptr;
  Await([&](std::string& why) {
    HWND top = Window(s.args[0], why);
    if (!top) return false;
    why = "nothing of \"" + s.args[0] + "\" has the focus";
    target = FocusOf(top);
    return target && GetAncestor(target, GA_ROOT) == top;
  });
  // Posted, as the keyboard would: through the program's message loop.
  PostMessageW(target, WM_KEYDOWN, vk, 1);
  PostMessageW(target, WM_KEYUP, vk, 0xC0000001);
  DWORD_PTR ignored;
  SendMessageTimeoutW(target, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, timeoutMs_, &ignored);
}

void Driver::ExpectFocus(const Step& s) {
  Await([&](std::string& why) {
    HWND top = Window(s.args[0], why);
    HWND want = top ? Control(top, s.args[1], why) : nullptr;
    if (!want) return false;
    HWND focus = FocusOf(top);
    why = s.args[1] + " has no focus; the focus is on \"" + Visible(Utf8(TextOf(focus))) + "\"";
    return focus == want;
  });
}

void Driver::LayoutDpi(const Step& s) {
  dpi_ = std::stoi(s.args[0]);
}

void Driver::AwaitLayout(const Step& s,
                         const std::function<std::string(HWND top, HWND control)>& check,
                         bool withControl) {
  Await([&](std::string& why) {
    HWND top = Window(s.args[0], why);
    HWND control = top && withControl ? Control(top, s.args[1], why) : nullptr;
    if (!top || (withControl && !control)) return false;
    why = check(top, control);
    if (!why.empty() && withControl) why = s.args[1] + ": " + why;
    return why.empty();
  });
}

void Driver::ExpectClient(const Step& s) {
  const int w = std::stoi(s.args[1]), h = std::stoi(s.args[2]);
  AwaitLayout(
      s, [&](HWND top, HWND) { return CheckClient(top, w, h, dpi_); }, false);
}

void Driver::ExpectRect(const Step& s) {
  int v[4];
  for (int i = 0; i < 4; ++i) v[i] = std::stoi(s.args[2 + i]);
  AwaitLayout(s, [&](HWND top, HWND c) { return CheckRect(top, c, v[0], v[1], v[2], v[3], dpi_); });
}

void Driver::ExpectFont(const Step& s) {
  const std::wstring face = Wide(s.args[2]);
  const double points = std::stod(s.args[3]);
  const std::string& style = s.args[4];
  const bool bold = style.rfind("bold", 0) == 0, italic = style.find("italic") != std::string::npos;
  AwaitLayout(s, [&](HWND, HWND c) { return CheckFont(c, face, points, bold, italic, dpi_); });
}

void Driver::ExpectStripes(const Step& s) {
  const int count = std::stoi(s.args[1]), pitch = std::stoi(s.args[2]);
  AwaitLayout(
      s, [&](HWND top, HWND) { return CheckStripes(top, count, pitch, dpi_); }, false);
}

const Driver::Verb Driver::kVerbs[] = {
    {"wait-window", 1, 1, &Driver::WaitWindow},
    {"wait-gone", 1, 1, &Driver::WaitGone},
    {"expect-windows", 1, 1, &Driver::ExpectWindows},
    {"click", 2, 2, &Driver::Click},
    {"expect-enabled", 2, 2, &Driver::ExpectEnabled},
    {"expect-disabled", 2, 2, &Driver::ExpectEnabled},
    {"settext", 3, 3, &Driver::SetText},
    {"type", 3, 3, &Driver::Type},
    {"expect-text", 3, 3, &Driver::ExpectText},
    {"expect-message", 2, 3, &Driver::ExpectMessage},
    {"answer", 1, 1, &Driver::Answer},
    {"close", 1, 1, &Driver::Close},
    {"screenshot", 1, 1, &Driver::Screenshot},
    {"expect-exit-code", 1, 1, &Driver::ExpectExitCode},
    {"wait-file", 1, 1, &Driver::WaitFile},
    {"delete-file", 1, 1, &Driver::DeleteNamedFile},
    {"no-windows", 1, 1, &Driver::NoWindows},
    {"no-windows-until-exit", 0, 1, &Driver::NoWindows},
    {"expect-exit", 0, 0, &Driver::ExpectExit},
    {"press", 2, 2, &Driver::Press},
    {"expect-focus", 2, 2, &Driver::ExpectFocus},
    {"layout-dpi", 1, 1, &Driver::LayoutDpi},
    {"expect-client", 3, 3, &Driver::ExpectClient},
    {"expect-rect", 6, 6, &Driver::ExpectRect},
    {"expect-font", 5, 5, &Driver::ExpectFont},
    {"expect-stripes", 3, 3, &Driver::ExpectStripes},
};

void Driver::Run(const Step& s) {
  for (const Verb& v : kVerbs) {
    if (s.verb != v.name) continue;
    if (s.args.size() < v.minArgs || s.args.size() > v.maxArgs)
      throw Failure{"wrong number of arguments for " + s.verb};
    (this->*v.run)(s);
    return;
  }
  throw Failure{"unknown step " + s.verb};
}

std::string ReadFile(const std::wstring& path) {
  std::string text;
  if (FILE* f = _wfopen(path.c_str(), L"rb")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
  }
  return text;
}

int Usage() {
  std::fputs(
      "usage: e2e_driver [--timeout SECONDS] [--result FILE] --launch PROGRAM [--args ARGS] "
      "--cwd DIR SCENARIO\n",
      stderr);
  return 2;
}

int Main(int argc, wchar_t** argv) {
  std::wstring program, cwd, scenario, args;
  DWORD timeoutMs = 20000;
  for (int i = 1; i < argc; ++i) {
    std::wstring a = argv[i];
    if (a == L"--timeout" && i + 1 < argc)
      timeoutMs = DWORD(_wtoi(argv[++i])) * 1000;
    else if (a == L"--launch" && i + 1 < argc)
      program = argv[++i];
    else if (a == L"--cwd" && i + 1 < argc)
      cwd = argv[++i];
    else if (a == L"--args" && i + 1 < argc)
      args = argv[++i];
    else if (scenario.empty())
      scenario = a;
    else
      return Usage();
  }
  if (program.empty() || cwd.empty() || scenario.empty()) return Usage();
  // Window positions and sizes as they are on the screen, whatever the DPI.
  SetProcessDPIAware();

  std::string error;
  auto steps = ParseScenario(ReadFile(scenario), error);
  if (!steps || steps->empty()) {
    std::fprintf(stderr, "e2e_driver: %s: %s\n", Utf8(scenario).c_str(),
                 steps ? "no steps" : error.c_str());
    return 2;
  }

  std::wstring commandLine = L"\"" + program + L"\"" + (args.empty() ? L"" : L" " + args);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      cwd.c_str(), &si, &pi)) {
    std::fprintf(stderr, "e2e_driver: cannot start %s (error %lu)\n", Utf8(program).c_str(),
                 GetLastError());
    return 2;
  }
  CloseHandle(pi.hThread);
  std::printf("started %s in %s\n", Utf8(program).c_str(), Utf8(cwd).c_str());

  Driver driver(pi.hProcess, pi.dwProcessId, timeoutMs);
  for (const Step& s : *steps) {
    const ULONGLONG start = GetTickCount64();
    try {
      driver.Run(s);
    } catch (const Failure& f) {
      std::printf("FAILED at line %d: %s\n  %s\nwindows of the program now:\n%s", s.line,
                  Visible(s.text).c_str(), f.why.c_str(), Describe(driver.Pid()).c_str());
      TerminateProcess(pi.hProcess, 99);
      return 1;
    }
    std::printf("ok   line %d (%.1f s): %s\n", s.line, (GetTickCount64() - start) / 1000.0,
                Visible(s.text).c_str());
    std::fflush(stdout);
  }
  if (driver.Running()) {
    std::printf("FAILED: the program is still running after the last step\n%s",
                Describe(driver.Pid()).c_str());
    TerminateProcess(pi.hProcess, 99);
    return 1;
  }
  std::printf("passed: %zu steps\n", steps->size());
  return 0;
}

}  // namespace
}  // namespace e2e

// --result FILE also leaves the exit code in FILE, for launchers that do not pass it on
// (a program started in a Wine virtual desktop).
int wmain(int argc, wchar_t** argv) {
  std::vector<wchar_t*> args(argv, argv + argc);
  const wchar_t* result = nullptr;
  for (size_t i = 1; i + 1 < args.size(); ++i) {
    if (wcscmp(args[i], L"--result") == 0) {
      result = args[i + 1];
      args.erase(args.begin() + i, args.begin() + i + 2);
      break;
    }
  }
  int code = e2e::Main(int(args.size()), args.data());
  std::fflush(stdout);
  if (result) {
    if (FILE* f = _wfopen(result, L"wb")) {
      std::fprintf(f, "%d\n", code);
      std::fclose(f);
    }
  }
  return code;
}
