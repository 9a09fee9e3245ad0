/*
 * Wraps Install in the product lock and turns its Outcome into a RunResult carrying the text,
 * caption and exit code for whoever started setup. RunInstall takes the lock only when a
 * Registration gives a non-empty product key, runs Install while the lock is held, and maps the
 * ending through Meaning. LogLine then gives the one line a run without windows writes.
 */
#include "install/run.h"

#include "install/messages.h"
#include "install/product_lock.h"

namespace MODULE11 {

namespace {

// An empty caption lets the box fall back to the program's title.
RunResult Said(Ending ending, ExitCode code, std::string text, std::string caption = {}) {
  RunResult r;
  r.ending = ending;
  r.code = code;
  r.text = std::move(text);
  r.caption = std::move(caption);
  return r;
}

// What each ending means to whoever started setup.
RunResult Meaning(Outcome outcome) {
  switch (outcome.ending) {
    case Ending::SystemDirMissing:
      return Said(outcome.ending, kExitDirectoriesRefused, messages::kFillSystemDir);
    case Ending::InstallDirMissing:
      return Said(outcome.ending, kExitDirectoriesRefused, messages::kFillDest);
    case Ending::NotConfirmed:  // the person said No: nothing more to say
      return Said(outcome.ending, kExitCancelled, {});
    case Ending::BadDirectory:
      return Said(outcome.ending, kExitDirectoriesRefused, messages::BadDirectory(),
                  messages::kBadDirCaption);
    case Ending::FolderRefused:
      return Said(outcome.ending, kExitDirectoriesRefused, outcome.why, messages::kBadDirCaption);
    case Ending::NewerRecord:
      return Said(outcome.ending, kExitLaterVersion, outcome.why, messages::kBadDirCaption);
    case Ending::Installed:
      break;
  }
  // Only Installed falls through to here; its exit code comes from the report, which is moved in
  // so the caller can show it.
  RunResult r = Said(Ending::Installed, ExitCodeOf(outcome.report), {});
  r.report = std::move(outcome.report);
  return r;
}

}  // namespace

RunResult RunInstall(InstallState& state, const std::string& systemDir,
                     const std::string& installDir, const RunInfo& run, Prompts& prompts,
                     std::uint32_t lockWait) {
  // Held until the record is written: another setup of the product waits for it.
  const std::string key = run.registration ? run.registration->ProductKey(state) : "";
  // The lock object lives until RunInstall returns, so a taken lock covers all of Install; with an
  // empty key it is constructed but never taken.
  lock::MachineLock held(ProductLockName(key));
  if (!key.empty()) {
    const LockTaken taken =
        TakeProductLock(held, state.TitleLine, lockWait,
                        [&](const std::string& text) { return prompts.RetryWhenBusy(text); });
    if (taken != LockTaken::Yes) {
      RunResult r;
      const bool busy = taken == LockTaken::Busy;
      r.kind = busy ? RunResult::Kind::SetupRunning : RunResult::Kind::LockUnavailable;
      // A busy lock and one that cannot be had give different kinds, exit codes and texts, and
      // Install runs for neither.
      r.code = busy ? kExitSetupRunning : kExitCannotStart;
      r.text = busy ? SetupRunningText(state.TitleLine) : LockUnavailableText(state.TitleLine);
      return r;  // logged as it was met
    }
  }
  return Meaning(Install(state, systemDir, installDir, run, prompts));
}

std::string RunResult::LogLine() const {
  if (text.empty() || kind != Kind::Ended) return {};  // the lock's words are logged already
  // The caption leads, followed by one blank and then the text with its lines joined by '|'.
  return (caption.empty() ? std::string() : caption + " ") + messages::OneLine(text);
}

}  // namespace MODULE11
