/*
 * Implements the UI backend and directory picker without a display. All state lives in one
 * process-wide World: test calls queue answers into it, and backend calls pop them, throwing
 * std::logic_error when nothing was queued. Forms opened, shown, closed or raised and every
 * message box are recorded. Quit throws QuitSignal, which RunUntilQuit catches.
 */
#include "platform/scripted/scripted.h"

#include <stdexcept>

#include "platform/dirpicker.h"

namespace scripted {

namespace {

// Forms stay alive here from CreateForm until their NativeClose erases them, so Find sees open
// forms only.
struct World {
  std::vector<std::shared_ptr<ui::Form>> forms;
  std::deque<ui::Answer> answers;
  std::deque<std::function<void(ui::Form&)>> modalActs;
  std::deque<std::string> picks;
  std::vector<MessageRecord> messages;
  std::vector<std::string> events;
  bool quit = false;
  int exitCode = 0;
};

World& W() {
  static World w;
  return w;
}

class MemoryForm : public ui::Form {
 public:
  using Form::Form;

  void Show() override { W().events.push_back("show " + Name()); }

  // Nothing waits here: the queued act plays the user and must close the form, or a logic_error is
  // thrown.
  void RunModal() override {
    W().events.push_back("modal " + Name());
    if (W().modalActs.empty()) throw std::logic_error("unexpected modal window " + Name());
    auto act = std::move(W().modalActs.front());
    W().modalActs.pop_front();
    act(*this);
    if (!Closed()) throw std::logic_error("modal window " + Name() + " was left open");
  }

 protected:
  void NativeSetText(const ui::ControlDef&, const std::string&) override {}
  void NativeSetEnabled(const ui::ControlDef&, bool) override {}
  void NativeBringToFront() override { W().events.push_back("front " + Name()); }
  void NativeClose() override {
    W().events.push_back("close " + Name());
    std::erase_if(W().forms, [this](const auto& f) { return f.get() == this; });
  }
};

}  // namespace

void Reset() {
  W() = World{};
}

std::shared_ptr<ui::Form> Find(const std::string& name) {
  for (const auto& f : W().forms)
    if (f->Name() == name) return f;
  return nullptr;
}

void AnswerNext(ui::Answer answer) {
  W().answers.push_back(answer);
}
void OnNextModal(std::function<void(ui::Form&)> act) {
  W().modalActs.push_back(std::move(act));
}
void PickNext(std::string answer) {
  W().picks.push_back(std::move(answer));
}

const std::vector<MessageRecord>& Messages() {
  return W().messages;
}
const std::vector<std::string>& Events() {
  return W().events;
}
bool QuitCalled() {
  return W().quit;
}
int QuitExitCode() {
  return W().exitCode;
}

void Click(ui::Form& f, const ui::ControlRef& c) {
  f.UserClick(c);
}

void Type(ui::Form& f, const ui::ControlRef& c, const std::string& chars) {
  for (char ch : chars) {
    // Goes through unsigned char, so a byte of 0x80 or more does not become a negative code.
    char32_t key = static_cast<unsigned char>(ch);
    // A key handler may swallow the key (0) or replace it. The edit then goes through UserEdited,
    // which fires Change only when the text differs.
    if (!f.UserKey(c, key)) continue;
    std::string text = f.Text(c);
    if (key == U'\b') {
      if (!text.empty()) text.pop_back();
    } else {
      text += static_cast<char>(key);
    }
    f.UserEdited(c, text);
  }
}

bool RunUntilQuit(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const QuitSignal&) {
    return true;
  }
  // Any other exception passes through; a normal return gives false.
  return false;
}

}  // namespace scripted

namespace ui::backend {

void Init() {}

std::shared_ptr<Form> CreateForm(const FormDef& def) {
  auto form = std::make_shared<scripted::MemoryForm>(def);
  scripted::W().forms.push_back(form);
  scripted::W().events.push_back("open " + def.name);
  return form;
}

Answer ShowMessageBox(const std::string& prompt, Buttons buttons, const std::string& caption) {
  auto& w = scripted::W();
  // OK-only boxes need no queued answer and count as OK; the others take the next queued one.
  Answer answer = buttons == Buttons::OK ? Answer::OK : Answer::No;
  if (buttons != Buttons::OK) {
    if (w.answers.empty()) throw std::logic_error("unexpected question: " + prompt);
    answer = w.answers.front();
    w.answers.pop_front();
  }
  w.messages.push_back({prompt, buttons, caption, answer});
  return answer;
}

void Quit(int exitCode) {
  scripted::W().quit = true;
  scripted::W().exitCode = exitCode;
  scripted::W().events.push_back("quit");
  // The throw unwinds out of the caller, so nothing after Quit runs.
  throw scripted::QuitSignal{};
}

int Run() {
  // No event loop: tests drive forms directly, so there is nothing to wait for.
  return 0;
}

}  // namespace ui::backend

namespace dirpicker {

std::string DirBrowse(ui::Form&) {
  auto& w = scripted::W();
  w.events.push_back("picker");
  if (w.picks.empty()) throw std::logic_error("unexpected directory picker");
  std::string s = std::move(w.picks.front());
  w.picks.pop_front();
  return s;
}

}  // namespace dirpicker
