// large_demo_files DIR [appointments=N] [series=N] [tasks=N] [contacts=N]: writes the large demo's .ics and .vcf.
#include <cstdlib>
#include <iostream>
#include <string>

#include "large_demo.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: large_demo_files DIR [appointments=N] [series=N] [tasks=N] [contacts=N]\n";
    return 2;
  }
  emulator::LargeDemoSize size;
  for (int i = 2; i < argc; ++i) {
    std::string arg = argv[i];
    size_t equals = arg.find('=');
    std::string name = arg.substr(0, equals);
    char* end = nullptr;
    long value = equals == std::string::npos ? -1 : std::strtol(arg.c_str() + equals + 1, &end, 10);
    int* part = name == "appointments" ? &size.appointments
                : name == "series"     ? &size.dailySeries
                : name == "tasks"      ? &size.tasks
                : name == "contacts"   ? &size.contacts
                                       : nullptr;
    if (!part || value < 0 || value > 10000000 || *end) {
      std::cerr << "large_demo_files: bad argument " << arg << "\n";
      return 2;
    }
    *part = static_cast<int>(value);
  }
  std::string error;
  if (!emulator::writeLargeDemoFiles(argv[1], size, &error)) {
    std::cerr << "large_demo_files: " << error << "\n";
    return 1;
  }
  return 0;
}
