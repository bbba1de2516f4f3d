# Writes OUTPUT, a C++ source holding each file of FOLDER as bytes, found by file name through embeddedFile().
file(GLOB FILES ${FOLDER}/*)
list(SORT FILES)
set(entries "")
set(arrays "")
set(index 0)
foreach(file ${FILES})
  get_filename_component(name ${file} NAME)
  file(READ ${file} hex HEX)
  string(LENGTH "${hex}" length)
  math(EXPR size "${length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND arrays "const unsigned char file${index}[] = {${bytes} 0};\n")
  string(APPEND entries "    {\"${name}\", std::string_view(reinterpret_cast<const char*>(file${index}), ${size})},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${OUTPUT}.new "// Generated from emulator/web/assets: the web screen's page, script and styles.
#include <string_view>
#include <utility>

namespace emulator::web {
namespace {
${arrays}
const std::pair<std::string_view, std::string_view> files[] = {
${entries}};
}  // namespace

std::string_view embeddedFile(std::string_view name) {
  for (const auto& [fileName, content] : files)
    if (fileName == name) return content;
  return {};
}

}  // namespace emulator::web
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
