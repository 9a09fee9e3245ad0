#pragma once
// setup.inf into the install state.
#include "install/state.h"
#include "platform/errors.h"

namespace files {
class TextReader;
}

namespace MODULE11 {

// Fills the state from "setup.inf" in the current directory; any failure is returned and
// means "Could not open setup.inf!!!".
[[nodiscard]] err::Code ReadSetupInf(InstallState& state);
// The same through a given reader.
[[nodiscard]] err::Code ReadSetupInf(files::TextReader& in, InstallState& state);

}  // namespace MODULE11
