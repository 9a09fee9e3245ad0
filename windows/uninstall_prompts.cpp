/*
 * Answers the uninstall's questions. A silent run confirms on its own, gives up when another setup
 * holds the lock, and writes its reports only to the log. An interactive run asks each question in
 * a box and also logs the reports.
 */
#include "windows/uninstall_prompts.h"

#include "install/log.h"
#include "install/messages.h"
#include "platform/ui.h"
#include "windows/prompts.h"

namespace windows {

namespace {

constexpr const char* kUninstallCaption = "Uninstall";

}  // namespace

bool UninstallBoxes::Confirm(const std::string& prompt) {
  if (silent_) return true;
  return ui::MsgBox(prompt, ui::Buttons::YesNo, kUninstallCaption) == ui::Answer::Yes;
}

void UninstallBoxes::Tell(const std::string& text) {
  MODULE11::log::Line("report: " + MODULE11::messages::OneLine(text));
  if (!silent_) ui::MsgBox(text, ui::Buttons::OK, kUninstallCaption);
}

bool UninstallBoxes::RetryWhenBusy(const std::string& text) {
  // A silent run returns false at once instead of showing the retry box.
  return !silent_ && AskRetry(text);
}

}  // namespace windows
