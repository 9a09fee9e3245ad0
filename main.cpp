// setup: the product's installer. Opens the backdrop and runs until the quit.
#include "platform/ui.h"
#include "windows/setup.h"

int main() {
  ui::backend::Init();
  windows::OpenSetup();
  return ui::Run();
}
