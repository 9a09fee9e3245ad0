#pragma once
// A user-interface backend without a display, driven by tests: forms live in memory,
// message boxes, modal windows and the picker are answered from queues, and everything
// shown is kept in a transcript.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui.h"

namespace scripted {

// Thrown by the quit; only the test harness catches it.
struct QuitSignal {};

struct MessageRecord {
  std::string prompt;
  ui::Buttons buttons;
  std::string caption;
  ui::Answer answer;
};

// Forgets every form, queue and record.
void Reset();

// The open form of that name, or null.
std::shared_ptr<ui::Form> Find(const std::string& name);

// Queues the answer to the next message box.
void AnswerNext(ui::Answer answer);
// Queues what the user does in the next modal window; it must close the window.
void OnNextModal(std::function<void(ui::Form&)> act);
// Queues the next answer of the directory picker.
void PickNext(std::string answer);

const std::vector<MessageRecord>& Messages();
// "open NAME", "show NAME", "modal NAME", "close NAME", "front NAME", "picker", "quit".
const std::vector<std::string>& Events();
bool QuitCalled();
int QuitExitCode();  // the exit code the quit was given

// User input.
void Click(ui::Form& f, const ui::ControlRef& c);
// Types each character as a key press; '\b' erases the last character.
void Type(ui::Form& f, const ui::ControlRef& c, const std::string& chars);

// Runs fn and returns true when it ended by the quit.
bool RunUntilQuit(const std::function<void()>& fn);

}  // namespace scripted
