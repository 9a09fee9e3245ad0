/*
 * Answers the install's questions with message boxes, and the overwrite question with the
 * file-exists window.
 */
#include "windows/prompts.h"

#include "install/messages.h"
#include "platform/ui.h"
#include "windows/fileexists.h"

namespace windows {

namespace messages = MODULE11::messages;

bool WindowPrompts::ConfirmDirectories(const std::string& prompt) {
  return ui::MsgBox(prompt, ui::Buttons::YesNo, messages::kConfirmCaption) == ui::Answer::Yes;
}

MODULE11::Overwrite WindowPrompts::AskOverwrite(const std::string& message) {
  return ShowFileExists(message);
}

void WindowPrompts::ArchiveNotice(const std::string& prompt) {
  ui::MsgBox(prompt);
}

void WindowPrompts::FinalReport(const MODULE11::Report& report) {
  // A complete report shows under an empty caption, an incomplete one under the incomplete
  // caption.
  ui::MsgBox(messages::FinalReport(report), ui::Buttons::OK,
             report.Complete() ? "" : messages::kIncompleteCaption);
}

bool WindowPrompts::RetryWhenBusy(const std::string& text) {
  return AskRetry(text);
}

bool AskRetry(const std::string& text) {
  // Two line breaks set the advice apart from the busy text; only Retry returns true, and any
  // other answer gives false.
  return ui::MsgBox(text + messages::kLineBreak + messages::kLineBreak + kRetryAdvice,
                    ui::Buttons::RetryCancel, kBusyCaption) == ui::Answer::Retry;
}

}  // namespace windows
