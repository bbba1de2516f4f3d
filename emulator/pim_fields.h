// FIELD=VALUE arguments of the pim verbs, read into an item's properties, and an item's fields printed back.
#pragma once
#include <string>
#include <vector>

#include "objstore/record.h"
#include "pim/schema.h"

namespace emulator {

struct FieldChanges {
  objstore::Record set;
  std::vector<CEPROPID> removed;
};

// False with the reason on an unknown field or a malformed value.
bool readFields(pim::Kind kind, const std::vector<std::string>& arguments, FieldChanges* changes, std::string* error);

// "field=value" for every field the record has, in table order.
std::vector<std::string> fieldLines(pim::Kind kind, const objstore::Record& record);

}  // namespace emulator
