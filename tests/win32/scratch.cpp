#include "tests/win32/scratch.h"

#include <windows.h>

#include <algorithm>

#include "mediaformat/media_names.h"
#include "platform/win32/win32_text.h"

namespace win32test {

namespace {

void RemoveTree(const std::wstring& dir) {
  WIN32_FIND_DATAW fd;
  HANDLE find = FindFirstFileW((dir + L"\\*").c_str(), &fd);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      std::wstring name = fd.cFileName;
      if (name == L"." || name == L"..") continue;
      std::wstring full = dir + L"\\" + name;
      SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveTree(full);
      else
        DeleteFileW(full.c_str());
    } while (FindNextFileW(find, &fd));
    FindClose(find);
  }
  RemoveDirectoryW(dir.c_str());
}

}  // namespace

void Scratch::SetUp() {
  wchar_t buf[MAX_PATH + 1];
  ASSERT_NE(GetCurrentDirectoryW(MAX_PATH + 1, buf), 0u);
  oldCwd_ = buf;
  ASSERT_NE(GetTempPathW(MAX_PATH + 1, buf), 0u);
  static unsigned serial = 0;
  std::wstring dir;
  do {
    dir = std::wstring(buf) + L"w32layer_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
          std::to_wstring(++serial);
  } while (!CreateDirectoryW(dir.c_str(), nullptr) && GetLastError() == ERROR_ALREADY_EXISTS);
  ASSERT_TRUE(SetCurrentDirectoryW(dir.c_str()));
  dir_ = win32::Utf8(dir) + "\\";
}

void Scratch::TearDown() {
  SetCurrentDirectoryW(oldCwd_.c_str());
  if (!dir_.empty()) RemoveTree(win32::Wide(dir_.substr(0, dir_.size() - 1)));
}

void Scratch::Spit(const std::string& path, const std::string& bytes) {
  HANDLE h = CreateFileW(win32::Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
  DWORD put = 0;
  BOOL ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr);
  CloseHandle(h);
  ASSERT_TRUE(ok && put == bytes.size()) << path;
}

void Scratch::SpitSetupInf(const mediaformat::SetupInf& inf) {
  std::string bytes;
  ASSERT_TRUE(mediaformat::WriteSetupInf(inf, bytes));
  Spit(medianames::kSetupInf, bytes);
}

std::string Scratch::Slurp(const std::string& path) {
  HANDLE h = CreateFileW(win32::Wide(path).c_str(), GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return "<missing>";
  std::string out;
  char buf[65536];
  DWORD got = 0;
  while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got > 0) out.append(buf, got);
  CloseHandle(h);
  return out;
}

bool Scratch::IsReadOnly(const std::string& path) {
  DWORD a = GetFileAttributesW(win32::Wide(path).c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY);
}

std::vector<std::string> Scratch::List(const std::string& folder) {
  std::vector<std::string> out;
  WIN32_FIND_DATAW fd;
  HANDLE find = FindFirstFileW((win32::Wide(folder) + L"\\*").c_str(), &fd);
  if (find == INVALID_HANDLE_VALUE) return out;
  do {
    std::wstring name = fd.cFileName;
    if (name != L"." && name != L"..") out.push_back(win32::Utf8(name));
  } while (FindNextFileW(find, &fd));
  FindClose(find);
  std::sort(out.begin(), out.end());
  return out;
}

std::string Scratch::BesideTests(const std::string& name) {
  wchar_t buf[MAX_PATH + 1];
  DWORD n = GetModuleFileNameW(nullptr, buf, MAX_PATH + 1);
  std::wstring self(buf, n);
  return win32::Utf8(self.substr(0, self.find_last_of(L"\\/") + 1)) + name;
}

}  // namespace win32test
