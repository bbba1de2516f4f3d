// norvane-emu run as another process on the same device directory: its changes reach this device's windows.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "../objstore/notification_recorder.h"
#include "../objstore/objstore_test_support.h"
#include "pim_fixture.h"
#include "user/input.h"

using namespace pim_tests;

namespace {

// norvane-emu is built into the same folder as this test program.
std::filesystem::path emulatorProgram() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "norvane-emu";
}

// Runs norvane-emu with ARGUMENTS on DIR; its standard output, trimmed, or "exit N" when it failed.
std::string runEmulator(const std::filesystem::path& dir, const std::string& arguments) {
  std::string command = emulatorProgram().string() + " --device " + dir.string() + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "cannot start";
  std::string output;
  std::array<char, 256> buffer;
  while (fgets(buffer.data(), int(buffer.size()), pipe)) output += buffer.data();
  int status = pclose(pipe);
  while (!output.empty() && output.back() == '\n') output.pop_back();
  return status == 0 ? output : "exit " + std::to_string(status) + ": " + output;
}

class OtherProcessTest : public PimTest {};

TEST_F(OtherProcessTest, AddSetAndDeleteFromTheCommandLineNotifyARegisteredWindow) {
  ASSERT_TRUE(std::filesystem::exists(emulatorProgram())) << emulatorProgram();
  HWND window = objstore_tests::createRecordingWindow();
  objstore_tests::receivedNotifications().clear();
  CENOTIFYREQUEST request = objstore_tests::notifyRequest(window, 2);
  HANDLE watch = objstore_tests::openByName(L"Tasks Database", &request);
  ASSERT_NE(watch, INVALID_HANDLE_VALUE);

  std::string oid = runEmulator(deviceDir, "pim add task subject=Remote due=2026-01-20");
  ASSERT_EQ(oid.find_first_not_of("0123456789"), std::string::npos) << oid;
  EXPECT_EQ(runEmulator(deviceDir, "pim set " + oid + " complete=1"), "");
  // This device sees the other process's data at once.
  EXPECT_EQ(find(pim::Kind::Task, L"[Complete] = 1"), std::vector<std::string>{"Remote"});
  EXPECT_EQ(runEmulator(deviceDir, "pim find tasks \"[Oid] <> 1 OR [Oid] = 1\""), oid + "\tRemote\t2026-01-20\t1");
  EXPECT_EQ(runEmulator(deviceDir, "pim delete " + oid), "");
  user::pumpUntilIdle();
  const CEOID added = std::stoul(oid);
  testing_support::expectSequence("added, set, deleted elsewhere", objstore_tests::receivedNotifications(),
                                  {{window, 2, DB_CEOID_CREATED, added},
                                   {window, 2, DB_CEOID_CHANGED, added},
                                   {window, 2, DB_CEOID_RECORD_DELETED, added}});
  CloseHandle(watch);
}

TEST_F(OtherProcessTest, ImportFromTheCommandLineReportsWhatItDidOrWhereAFileIsBroken) {
  auto good = deviceDir / "good.ics";
  std::ofstream(good) << "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:a\nSUMMARY:Dentist\nDTSTART:20260116T100000\n"
                         "DTEND:20260116T110000\nEND:VEVENT\nEND:VCALENDAR\n";
  auto broken = deviceDir / "broken.vcf";
  std::ofstream(broken) << "BEGIN:VCARD\nVERSION:3.0\nN:Lee;Ann\nBDAY:someday\nEND:VCARD\n";
  // Strict: the card the device cannot hold refuses both files.
  EXPECT_EQ(runEmulator(deviceDir, "import --strict " + good.string() + " " + broken.string()),
            "exit 256: norvane-emu: " + broken.string() + ":4: 'someday' is not a date in BDAY");
  EXPECT_EQ(runEmulator(deviceDir, "pim find calendar \"[Oid] <> 0\""), "");
  // Lenient: it is skipped, and a file of nothing else imports nothing and fails.
  EXPECT_EQ(runEmulator(deviceDir, "import " + broken.string()),
            "exit 256: " + broken.string() + ":4: 'someday' is not a date in BDAY; skipped\n"
            "imported 0 appointments, 0 tasks, 0 contacts (0 new, 0 updated, 1 skipped)\n"
            "norvane-emu: nothing could be imported: 1 item was skipped");
  EXPECT_EQ(runEmulator(deviceDir, "import " + good.string()), "imported 1 appointment, 0 tasks, 0 contacts (1 new, 0 updated)");
  EXPECT_EQ(find(pim::Kind::Appointment, L"[Start] <= 1/16/2026 AND [End] >= 1/16/2026"),
            std::vector<std::string>{"Dentist@2026-01-16 10:00"});
}

}  // namespace
