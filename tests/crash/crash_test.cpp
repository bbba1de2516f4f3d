// kill -9 at seeded random moments during an import, a stream of Pocket Outlook writes and a stream of registry
// writes: afterwards the store passes SQLite's integrity check, the device boots, an import is all or nothing
// and every write that was acknowledged is there.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/pim/pim_fixture.h"
#include "windows.h"

namespace {

using namespace pim_tests;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 6;

std::filesystem::path emulatorProgram() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "norvane-emu";
}

// norvane-emu on DIR with ARGUMENTS, its standard output going to OUTPUT.
pid_t startEmulator(const std::filesystem::path& dir, std::vector<std::string> arguments,
                    const std::filesystem::path& output) {
  arguments.insert(arguments.begin(), {emulatorProgram().string(), "--device", dir.string()});
  pid_t pid = fork();
  if (pid == 0) {
    FILE* out = std::freopen(output.c_str(), "w", stdout);
    FILE* err = std::freopen("/dev/null", "w", stderr);
    if (!out || !err) _exit(127);
    std::vector<char*> argv;
    for (auto& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

// Runs to its end; its exit status.
int runEmulator(const std::filesystem::path& dir, const std::vector<std::string>& arguments,
                const std::filesystem::path& output) {
  int status = 0;
  waitpid(startEmulator(dir, arguments, output), &status, 0);
  return status;
}

// Started, then killed with SIGKILL after DELAY (or reaped when it ended before).
void killAfter(const std::filesystem::path& dir, const std::vector<std::string>& arguments,
               const std::filesystem::path& output, std::chrono::microseconds delay) {
  pid_t pid = startEmulator(dir, arguments, output);
  std::this_thread::sleep_for(delay);
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
}

// The whole lines of FILE: the writes a killed process acknowledged.
std::vector<std::string> wholeLines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> lines;
  std::string all = text.str();
  for (size_t at = 0, end; (end = all.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(all.substr(at, end - at));
  return lines;
}

std::string integrityOf(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    result.clear();
    sqlite3_exec(db, "PRAGMA integrity_check", [](void* out, int, char** values, char**) {
      *static_cast<std::string*>(out) += values[0] ? values[0] : "";
      return 0;
    }, &result, nullptr);
  }
  sqlite3_close(db);
  return result;
}

class CrashTest : public PimTest {
 protected:
  void SetUp() override {
    PimTest::SetUp();
    ASSERT_TRUE(std::filesystem::exists(emulatorProgram())) << emulatorProgram();
  }
  // The device's state after a crash: a whole store, and a device that boots on it.
  void expectWholeAndBooting() {
    EXPECT_EQ(integrityOf(deviceDir / "objstore.db"), "ok");
    restartDevice();
    ASSERT_NE(dev, nullptr);
    for (const auto& entry : std::filesystem::directory_iterator(deviceDir))
      EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
  }
  size_t count(pim::Kind kind, const std::wstring& restriction) { return find(kind, restriction).size(); }
  // Microseconds in [0, 1.5 * SPAN), from the test's own seeded sequence.
  std::chrono::microseconds someMomentOf(Clock::duration span) {
    auto limit = std::chrono::duration_cast<std::chrono::microseconds>(span).count() * 3 / 2;
    return std::chrono::microseconds(std::uniform_int_distribution<long>(0, std::max(1L, long(limit)))(random));
  }
  std::mt19937 random{20261218};
};

TEST_F(CrashTest, AKilledImportWritesAllOrNothing) {
  constexpr int kEvents = 3000;
  // Each round's file has items of its own ("R3 Event 17"), so each round's import is counted apart.
  auto calendar = [&](int round) {
    auto file = deviceDir / ("round" + std::to_string(round) + ".ics");
    std::ofstream out(file);
    out << "BEGIN:VCALENDAR\nVERSION:2.0\n";
    for (int i = 0; i < kEvents; ++i)
      out << "BEGIN:VEVENT\nUID:crash-" << round << "-" << i << "\nSUMMARY:R" << round << " Event " << i
          << "\nDTSTART:20260201T0900" << i % 60 << "\nEND:VEVENT\n";
    out << "END:VCALENDAR\n";
    return file;
  };
  auto importedIn = [&](int round) {
    std::wstring r = L"'R" + std::to_wstring(round);
    return count(pim::Kind::Appointment, L"[Subject] >= " + r + L" ' AND [Subject] < " + r + L"!'");
  };
  auto output = deviceDir / "out.txt";
  // How long a whole import takes here, on a device of its own.
  auto scratch = deviceDir / "scratch";
  std::filesystem::create_directory(scratch);
  std::filesystem::copy_file(deviceDir / "device.conf", scratch / "device.conf");
  auto began = Clock::now();
  ASSERT_EQ(runEmulator(scratch, {"import", calendar(kRounds).string()}, output), 0);
  auto span = Clock::now() - began;

  for (int round = 0; round < kRounds; ++round) {
    killAfter(deviceDir, {"import", calendar(round).string()}, output, someMomentOf(span));
    expectWholeAndBooting();
    size_t n = importedIn(round);
    EXPECT_TRUE(n == 0 || n == size_t(kEvents)) << "round " << round << ": " << n << " appointments";
  }
  ASSERT_EQ(runEmulator(deviceDir, {"import", calendar(kRounds).string()}, output), 0);
  restartDevice();
  EXPECT_EQ(importedIn(kRounds), size_t(kEvents));
}

TEST_F(CrashTest, EveryAcknowledgedPimWriteSurvivesAKill) {
  auto output = deviceDir / "out.txt";
  for (int round = 0; round < kRounds; ++round) {
    // Each add prints the new item's identifier once it is committed.
    auto script = deviceDir / "writes.scn";
    {
      std::ofstream out(script);
      for (int i = 0; i < 400; ++i) out << "pim add task subject=R" << round << "W" << i << "\n";
    }
    killAfter(deviceDir, {"script", script.string()}, output, someMomentOf(std::chrono::milliseconds(300)));
    std::vector<std::string> acknowledged = wholeLines(output);
    expectWholeAndBooting();
    for (size_t i = 0; i < acknowledged.size(); ++i) {
      std::wstring subject = L"R" + std::to_wstring(round) + L"W" + std::to_wstring(i);
      EXPECT_EQ(find(pim::Kind::Task, L"[Oid] = " + device::widen(acknowledged[i])),
                std::vector<std::string>{device::narrow(subject)})
          << "round " << round;
    }
    // Nothing beyond the write that was under way: at most one more than was acknowledged.
    size_t written = count(pim::Kind::Task, L"[Subject] >= 'R" + std::to_wstring(round) + L"W' AND [Subject] < 'R" +
                                                std::to_wstring(round) + L"X'");
    EXPECT_GE(written, acknowledged.size());
    EXPECT_LE(written, acknowledged.size() + 1);
  }
}

TEST_F(CrashTest, EveryAcknowledgedRegistryWriteSurvivesAKill) {
  auto output = deviceDir / "out.txt";
  for (int round = 0; round < kRounds; ++round) {
    // Each value is read back after it is written: the printed line acknowledges it.
    auto script = deviceDir / "writes.scn";
    {
      std::ofstream out(script);
      for (int i = 0; i < 300; ++i)
        out << "reg set HKLM\\Software\\Crash R" << round << "V" << i << " dword " << i << "\n"
            << "reg get HKLM\\Software\\Crash R" << round << "V" << i << "\n";
    }
    killAfter(deviceDir, {"script", script.string()}, output, someMomentOf(std::chrono::milliseconds(300)));
    std::vector<std::string> acknowledged = wholeLines(output);
    expectWholeAndBooting();
    HKEY key = nullptr;
    if (acknowledged.empty()) continue;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Crash", 0, 0, &key), ERROR_SUCCESS);
    for (size_t i = 0; i < acknowledged.size(); ++i) {
      std::wstring name = L"R" + std::to_wstring(round) + L"V" + std::to_wstring(i);
      EXPECT_EQ(acknowledged[i], device::narrow(name) + " dword " + std::to_string(i));
      DWORD value = 0, size = sizeof value;
      EXPECT_EQ(RegQueryValueExW(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
                ERROR_SUCCESS)
          << device::narrow(name);
      EXPECT_EQ(value, DWORD(i));
    }
    RegCloseKey(key);
  }
}

}  // namespace
