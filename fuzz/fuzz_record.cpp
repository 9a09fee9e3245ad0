// Any bytes as an install record: the reader refuses them or gives a record that the writer
// writes back and the reader reads as the same record.
#include <cstdlib>
#include <string>

#include "uninstall/record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const auto record = uninstall::ReadRecord(bytes);
  if (record && uninstall::ReadRecord(uninstall::WriteRecord(*record)) != record) std::abort();
  // A record the writer made always reads back.
  uninstall::InstallRecord made;
  made.key = "k" + bytes.substr(0, 64);
  made.product = bytes;
  made.installDir = "C:\\X\\";
  made.productFiles.push_back({bytes, size, bytes});
  const auto again = uninstall::ReadRecord(uninstall::WriteRecord(made));
  if (!again || again->product != bytes || again->productFiles.at(0).path != bytes) std::abort();
  return 0;
}
