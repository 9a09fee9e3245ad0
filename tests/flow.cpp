/*
 * Drives the installer's windows on the scripted backend. Window looks up an open form by name and
 * records a test failure when none is open. InstallConfirmed queues the Yes answer before clicking
 * Install!, and Prompts lists what every message box asked.
 */
#include "tests/flow.h"

#include <gtest/gtest.h>

#include "windows/setup.h"

namespace testing_support {

std::shared_ptr<ui::Form> Window(const std::string& name) {
  auto f = scripted::Find(name);
  if (!f) ADD_FAILURE() << "no open window " << name;
  return f;
}

std::shared_ptr<ui::Form> OpenDirectoriesForm(windows::Session& session) {
  windows::OpenBackdrop(session);
  scripted::Click(*Window("setup"), "Command1");
  scripted::Click(*Window("eula"), "Command1");
  return Window("setupform");
}

bool InstallConfirmed(ui::Form& form) {
  // The answer must be queued before the click, so the confirmation box the click raises takes it.
  scripted::AnswerNext(ui::Answer::Yes);
  return scripted::RunUntilQuit([&] { scripted::Click(form, "Command1"); });
}

std::vector<std::string> Prompts() {
  std::vector<std::string> out;
  for (const auto& m : scripted::Messages()) out.push_back(m.prompt);
  return out;
}

}  // namespace testing_support
