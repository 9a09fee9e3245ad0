/*
 * Form keeps each control's text and enabled state, runs bound handlers, and passes visible
 * changes to the backend's Native hooks only while open. Open and OpenModal get a form from the
 * backend, bind handlers and run Load. They then show the form unless Load closed it. MsgBox fills
 * in the caption and tells the observer.
 */
#include "platform/ui.h"

#include <cstdio>
#include <cstdlib>

namespace ui {

Form::Form(FormDef def) : def_(std::move(def)) {
  // Every control starts enabled, with its table text.
  for (const ControlDef& c : def_.controls) state_[c.ref] = State{c.text, true};
}

Form::~Form() = default;

const ControlDef* Form::Find(const ControlRef& c) const {
  for (const ControlDef& d : def_.controls)
    if (d.ref == c) return &d;
  return nullptr;
}

Form::State& Form::StateOf(const ControlRef& c) {
  auto it = state_.find(c);
  if (it == state_.end()) {
    // The form's table and its handlers disagree: a fault of the program itself.
    const std::string why = "form " + def_.name + " has no control " + c.name + "\n";
    std::fputs(why.c_str(), stderr);
    std::abort();
  }
  return it->second;
}

const Form::State& Form::StateOf(const ControlRef& c) const {
  return const_cast<Form*>(this)->StateOf(c);
}

void Form::OnClick(const ControlRef& c, std::function<void()> fn) {
  // Looked up only to abort at binding time on a name the table lacks.
  StateOf(c);
  click_[c] = std::move(fn);
}

void Form::OnChange(const ControlRef& c, std::function<void()> fn) {
  StateOf(c);
  change_[c] = std::move(fn);
}

void Form::OnKeyPress(const ControlRef& c, std::function<void(char32_t&)> fn) {
  StateOf(c);
  keyPress_[c] = std::move(fn);
}

std::string Form::Text(const ControlRef& c) const {
  return StateOf(c).text;
}

void Form::SetText(const ControlRef& c, const std::string& text) {
  State& s = StateOf(c);
  if (s.text == text) return;
  // The model changes first, so a native change notice for this text is seen as no change.
  s.text = text;
  if (!closed_) NativeSetText(*Find(c), text);
  // Holding a reference lets the Change handler close the form and drop its last owner without
  // destroying it mid-call; the form must already be owned by a shared_ptr.
  auto keep = shared_from_this();
  if (auto it = change_.find(c); it != change_.end() && !closed_) it->second();
}

bool Form::Enabled(const ControlRef& c) const {
  return StateOf(c).enabled;
}

void Form::SetEnabled(const ControlRef& c, bool on) {
  State& s = StateOf(c);
  if (s.enabled == on) return;
  // Unlike SetText, this raises no handler.
  s.enabled = on;
  if (!closed_) NativeSetEnabled(*Find(c), on);
}

void Form::DrawBox(int x1, int y1, int x2, int y2, Color color) {
  strokes_.push_back(Stroke{x1, y1, x2, y2, color});
  // Strokes are kept even on a closed form; only the backend notice is skipped.
  if (!closed_) NativeStrokesChanged();
}

void Form::BringToFront() {
  if (!closed_) NativeBringToFront();
}

void Form::Close() {
  // Closing twice calls NativeClose once.
  if (closed_) return;
  closed_ = true;
  NativeClose();
}

void Form::Load() {
  auto keep = shared_from_this();
  if (load_ && !closed_) load_();
}

void Form::UserClick(const ControlRef& c) {
  if (closed_ || !StateOf(c).enabled) return;
  auto keep = shared_from_this();
  if (auto it = click_.find(c); it != click_.end()) it->second();
}

void Form::UserEdited(const ControlRef& c, const std::string& text) {
  if (closed_) return;
  State& s = StateOf(c);
  if (s.text == text) return;
  s.text = text;
  auto keep = shared_from_this();
  if (auto it = change_.find(c); it != change_.end()) it->second();
}

bool Form::UserKey(const ControlRef& c, char32_t& ch) {
  if (closed_) return false;
  auto keep = shared_from_this();
  if (auto it = keyPress_.find(c); it != keyPress_.end()) it->second(ch);
  // Without a handler the key passes, unless it is 0 itself.
  return ch != 0;
}

std::shared_ptr<Form> Open(const FormDef& def, const Binder& bind) {
  std::shared_ptr<Form> form = backend::CreateForm(def);
  // Handlers are bound before Load, so the Load handler can raise the others.
  bind(*form);
  form->Load();
  // A Load handler that closed the form leaves it unshown.
  if (!form->Closed()) form->Show();
  return form;
}

void OpenModal(const FormDef& def, const Binder& bind) {
  std::shared_ptr<Form> form = backend::CreateForm(def);
  bind(*form);
  form->Load();
  // If Load closed it, RunModal is skipped and this returns at once.
  if (!form->Closed()) form->RunModal();
}

namespace {
MsgBoxObserver& Observer() {
  static MsgBoxObserver observer;
  return observer;
}
}  // namespace

Answer MsgBox(const std::string& prompt, Buttons buttons, const std::string& caption) {
  // An empty caption shows kProgramTitle, and the observer gets that same caption.
  const std::string shown = caption.empty() ? kProgramTitle : caption;
  const Answer answer = backend::ShowMessageBox(prompt, buttons, shown);
  // An empty observer function tests false and is skipped.
  if (Observer()) Observer()(prompt, shown, answer);
  return answer;
}

void ObserveMsgBoxes(MsgBoxObserver observer) {
  Observer() = std::move(observer);
}

void Quit(int exitCode) {
  backend::Quit(exitCode);
}

int Run() {
  return backend::Run();
}

}  // namespace ui
