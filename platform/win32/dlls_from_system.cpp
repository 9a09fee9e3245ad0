// Linked into each shipped program: DLLs come from the system folder only, set before any
// static initialiser of the program runs, and so before anything of it can load a DLL.
#include "platform/win32/win32_syslib.h"

namespace {

// 101 is the first priority open to programs: every other initialiser runs after it.
[[gnu::constructor(101)]] void LoadFromSystemOnlyFirst() {
  win32::LoadFromSystemOnly();
}

}  // namespace
