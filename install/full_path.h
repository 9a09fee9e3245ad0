#pragma once
// A typed folder in the full, final form Windows gives it before creating or opening it.
#include <string>

namespace MODULE11 {

struct FinalFolder {
  enum class Form {
    Full,          // `folder` is the folder Windows makes or opens
    NotFull,       // relative, drive-relative or a share without its name
    Root,          // a drive's or a share's root once "." and ".." are resolved
    DevicePrefix,  // \\?\ or \\.\, which skip Windows' own path rules
    Network,       // \\server\share\...
    DotsOnly,      // a name of dots only, which Windows trims to nothing
    BadName,       // a name Windows refuses or reads otherwise: a device, a stream, a forbidden
                   // character
  };
  Form form = Form::NotFull;
  std::string folder;  // when Full: with one trailing backslash
};

// Does to `typed` (tidied: no blanks, a trailing backslash) what Windows does to a path
// before it creates a folder: '/' is a separator, runs of separators count once, "." and ".."
// are resolved by the text and never above the root, and each name loses its trailing dots.
// The trailing backslash is left out while this is done, since Windows keeps the dots of a
// name before one ("C:\...\" creates nothing new, as "C:\..." names C:\).
FinalFolder FinalForm(const std::string& typed);

}  // namespace MODULE11
