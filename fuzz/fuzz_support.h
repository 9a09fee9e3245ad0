#pragma once
// A private media folder for fuzzing, with drive C: mapped inside it.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Creates the folder once and makes it the current directory.
void EnterScratchMedia();
void WriteFile(const char* name, const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
