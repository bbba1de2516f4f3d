// norvane-emu: entry point.
#include <cstdio>

int main() {
  std::puts("norvane-emu");
  return 0;
}
