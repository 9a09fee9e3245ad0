// Any bytes as setup.inf: the reader either fills the state within its 51 slots or quits
// with its one message.
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "install/module11.h"
#include "platform/scripted/scripted.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::EnterScratchMedia();
  fuzz::WriteFile("setup.inf", data, size);
  scripted::Reset();
  MODULE11::State = {};
  const bool quit = scripted::RunUntilQuit([] { MODULE11::ReadSetupInf(); });
  const auto& s = MODULE11::State;
  if (quit) {
    if (scripted::Messages().size() != 1 ||
        scripted::Messages()[0].prompt != "Could not open setup.inf!!!")
      std::abort();
  } else if (s.LastFile < -1 || s.LastFile >= MODULE11::kFileSlots ||
             !scripted::Messages().empty()) {
    std::abort();
  }
  return 0;
}
