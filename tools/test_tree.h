#pragma once
// Folder trees for the tools' tests: a scratch folder, write files, read a whole tree back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace testtree {

// relative path ('/' between folders) -> content; folders end in '/' with empty content.
using Tree = std::map<std::string, std::string>;

// An empty folder for the running test, named after it and this process.
inline std::filesystem::path Scratch(const std::string& stem) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() /
      (stem + "-" + std::to_string(getpid()) + "-" +
       ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root);
  return root;
}

inline std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void Put(const std::filesystem::path& p, const std::string& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// Writes a tree under root: folders are made, files written.
inline void Make(const std::filesystem::path& root, const Tree& tree) {
  for (const auto& [name, content] : tree) {
    if (name.back() == '/')
      std::filesystem::create_directories(root / name);
    else
      Put(root / name, content);
  }
}

// Everything under root, temporary files included; empty when root is absent.
inline Tree Listing(const std::filesystem::path& root) {
  Tree t;
  if (!std::filesystem::exists(root)) return t;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    std::string rel = std::filesystem::relative(e.path(), root).generic_string();
    t[e.is_directory() ? rel + "/" : rel] = e.is_directory() ? "" : Slurp(e.path());
  }
  return t;
}

}  // namespace testtree
