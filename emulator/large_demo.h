// The large demo device's data: an owner's years of appointments, series, tasks and contacts as .ics and .vcf files.
#pragma once
#include <filesystem>
#include <string>

namespace emulator {

// How much a large demo holds; the default is the 10k device the benchmarks measure.
struct LargeDemoSize {
  int appointments = 10000;  // single appointments spread over 2026 and 2027
  int dailySeries = 50;      // appointments repeating every day from 1 January 2026
  int tasks = 2000;          // due over the same two years, one in five complete
  int contacts = 10000;      // each with a birthday, a tenth with an anniversary too
};

// Writes DIR/calendar.ics (appointments, series and tasks) and DIR/contacts.vcf; the same SIZE always gives the
// same files. A part of size 0 leaves its file out. False with the reason when DIR cannot be written.
bool writeLargeDemoFiles(const std::filesystem::path& dir, const LargeDemoSize& size, std::string* error);

// Makes DIR (new or empty) a device holding the large demo of SIZE, imported as an owner would, with the Today
// item installed. False with the reason.
bool writeLargeDemoDevice(const std::filesystem::path& dir, const LargeDemoSize& size, std::string* error);

}  // namespace emulator
