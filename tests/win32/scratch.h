#pragma once
// A fresh folder under the temporary folder for each test, made the current directory and
// removed afterwards. File names and contents are UTF-8 at this edge too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mediaformat/setup_inf.h"

namespace win32test {

class Scratch : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  static void Spit(const std::string& path, const std::string& bytes);
  // setup.inf in the scratch folder, as mkmedia writes it.
  static void SpitSetupInf(const mediaformat::SetupInf& inf);
  static std::string Slurp(const std::string& path);  // "<missing>" when it cannot be read
  static bool IsReadOnly(const std::string& path);
  // Names in a folder, sorted; hidden and temporary files included.
  static std::vector<std::string> List(const std::string& folder);
  // Full path of a file next to the running test executable.
  static std::string BesideTests(const std::string& name);

  std::string dir_;  // the scratch folder, ending in a backslash

 private:
  std::wstring oldCwd_;
};

}  // namespace win32test
