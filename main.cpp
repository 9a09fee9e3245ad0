// setup: the product's installer.
#include "platform/process.h"
#include "platform/ui.h"
#include "windows/startup.h"

int main() {
  ui::backend::Init();
  return windows::Main(process::CommandLine(), process::ProgramPath());
}
