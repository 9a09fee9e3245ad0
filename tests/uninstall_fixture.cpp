#include "tests/uninstall_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "install/log.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "platform/sha256.h"
#include "startup/startup.h"

namespace testing_support {

namespace {

constexpr uid_t kNobody = 65534;

}  // namespace

void Uninstall::SetUp() {
  Machine::SetUp();
  WriteSampleMedia({"dll1.dll", "dll2.dll"});
  WriteSetupInf({kKey, "C:\\Vellmar2\\", "dll1.dll", "dll2.dll"});
  WriteMedia("setup.exe", "the installer");
}

void Uninstall::TearDown() {
  MODULE11::log::Close();
  Machine::TearDown();
}

int Uninstall::Install(const std::string& switches) {
  return startup::Main("setup.exe " + switches, "setup.exe");
}

int Uninstall::Remove(const std::string& switches, const std::string& uninstaller) {
  return startup::Main(uninstaller + " " + switches, uninstaller);
}

uninstall::InstallRecord Uninstall::Record() {
  auto record = uninstall::ReadRecord(Slurp(OnC(kRecord)));
  EXPECT_TRUE(record);
  return record.value_or(uninstall::InstallRecord{});
}

void Uninstall::Seal(const std::string& text, const std::string& key) {
  ASSERT_EQ(registry::WriteUninstallEntry(key, {{"InstallRecordSha256", sha256::Hex(text)}}),
            err::kOk);
}

void Uninstall::WriteSealed(const uninstall::InstallRecord& record) {
  const std::string text = uninstall::WriteRecord(record);
  ASSERT_EQ(files::WriteWhole(kRecord, text), err::kOk);
  Seal(text);
}

void Uninstall::AddProduct(const std::vector<std::pair<std::string, std::string>>& files) {
  uninstall::InstallRecord record = Record();
  for (const auto& [path, bytes] : files) {
    const std::string windowsPath = "C:\\Vellmar2\\" + path;
    fs::create_directories(OnC(windowsPath).parent_path());
    Spit(OnC(windowsPath), bytes);
    record.productFiles.push_back(
        {path, bytes.size(), "utc:" + std::to_string(files::Examine(windowsPath).modified)});
    record.productFolders.push_back(path.substr(0, path.find('\\')));
  }
  WriteSealed(record);
}

int Uninstall::AsStandardUser(const std::vector<fs::path>& kept, const std::function<int()>& fn) {
  const bool root = geteuid() == 0;
  if (root) {
    std::error_code ec;
    lchown(root_.c_str(), kNobody, kNobody);
    for (auto it = fs::recursive_directory_iterator(root_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
      if (std::find(kept.begin(), kept.end(), it->path()) == kept.end())
        lchown(it->path().c_str(), kNobody, kNobody);
  }
  const pid_t pid = fork();
  if (pid == 0) {
    if (root && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(125);
    _exit(fn());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testing_support
