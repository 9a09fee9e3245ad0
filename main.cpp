// setup: the product's installer.
#include "platform/process.h"
#include "platform/ui.h"
#include "startup/startup.h"

int main() {
  // The UI backend is initialised before startup::Main gets the command line.
  ui::backend::Init();
  return startup::Main(process::CommandLine(), process::ProgramPath());
}
