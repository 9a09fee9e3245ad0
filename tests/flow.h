#pragma once
// Walking the installer's windows on the scripted backend.
#include <memory>
#include <string>

#include "platform/scripted/scripted.h"
#include "platform/ui.h"
#include "windows/session.h"

namespace testing_support {

std::shared_ptr<ui::Form> Window(const std::string& name);
// Starts the installer and goes through Setup and I Agree to the directories form.
std::shared_ptr<ui::Form> OpenDirectoriesForm(windows::Session& session);
// Clicks Install! and answers the confirmation with Yes; true when the installer quit.
bool InstallConfirmed(ui::Form& form);
// The prompts of all message boxes shown, in order.
std::vector<std::string> Prompts();

}  // namespace testing_support
