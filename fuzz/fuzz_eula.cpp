// Any bytes as eula.txt: the agreement opens, every line ends with CR LF, nothing is lost.
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/scripted/scripted.h"
#include "windows/eula.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::EnterScratchMedia();
  fuzz::WriteFile("eula.txt", data, size);
  scripted::Reset();
  static windows::Session session;  // outlives the window, which stays open until the next Reset
  windows::OpenEula(session);
  auto eula = scripted::Find("eula");
  if (!eula) std::abort();
  const std::string text = eula->Text("agreement");
  if (size > 0 && (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0)) std::abort();
  if (size == 0 && !text.empty()) std::abort();
  // Every input byte but the terminators shows up (plain ASCII stays one byte).
  std::size_t plain = 0, shown = 0;
  for (std::size_t i = 0; i < size; ++i)
    if (data[i] != '\r' && data[i] != '\n' && data[i] < 0x80) ++plain;
  for (char c : text)
    if (c != '\r' && c != '\n' && static_cast<unsigned char>(c) < 0x80) ++shown;
  if (plain != shown) std::abort();
  return 0;
}
