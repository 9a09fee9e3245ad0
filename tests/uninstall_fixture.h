#pragma once
// A machine with sample media that installs silently and uninstalls through setup's own
// start-up, on the POSIX file layer.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/fixture.h"
#include "uninstall/record.h"

namespace testing_support {

inline constexpr const char* kKey = "Vellmar Development System, Version 2.0";
inline constexpr const char* kUninstaller = "C:\\Vellmar2\\uninstall.exe";
inline constexpr const char* kRecord = "C:\\Vellmar2\\install-record.txt";

class Uninstall : public Machine {
 protected:
  void SetUp() override;
  void TearDown() override;
  int Install(const std::string& switches = "/VERYSILENT");
  int Remove(const std::string& switches = "/VERYSILENT",
             const std::string& uninstaller = kUninstaller);
  // The product as the archive would lay it out, added to the record as ListProduct would.
  void AddProduct(const std::vector<std::pair<std::string, std::string>>& files);
  uninstall::InstallRecord Record();
  // Writes the record and puts its seal in the entry, as an install does.
  void WriteSealed(const uninstall::InstallRecord& record);
  void Seal(const std::string& text, const std::string& key = kKey);
  fs::path Sys(const std::string& name) { return OnC("C:\\Windows\\System\\" + name); }
  // Runs fn in a child process as a user without administrator rights: when the tests run as
  // root, everything under the machine but `kept` goes to "nobody", and `kept` stays root's.
  int AsStandardUser(const std::vector<fs::path>& kept, const std::function<int()>& fn);
};

}  // namespace testing_support
