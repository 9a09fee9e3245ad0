#pragma once
// The descriptor of what setup creates for administrators only, as data the tests can read.
#include <windows.h>

namespace win32 {

// Owner Administrators; SYSTEM and Administrators full control, Users read and execute, each
// inherited by what the folder holds; the parent's entries not inherited (protected). Built
// once; null when it cannot be built.
PSECURITY_DESCRIPTOR ProtectedDescriptor();
// The same without Users: what no standard user may even open or look at.
PSECURITY_DESCRIPTOR PrivateDescriptor();

}  // namespace win32
