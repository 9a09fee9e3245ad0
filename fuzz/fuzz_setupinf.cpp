// Any bytes as setup.inf: the reader either fills the state within its 51 slots or fails.
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "install/setupinf.h"
#include "install/state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::EnterScratchMedia();
  fuzz::WriteFile("setup.inf", data, size);
  MODULE11::InstallState s;
  const err::Code code = MODULE11::ReadSetupInf(s);
  if (code == err::kOk && (s.LastFile < -1 || s.LastFile >= MODULE11::kFileSlots)) std::abort();
  return 0;
}
