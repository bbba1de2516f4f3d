// Helpers of the object store tests: opening the standard databases and reading records back.
#pragma once
#include <string>
#include <vector>

#include "windbase.h"

namespace objstore_tests {

inline CEGUID objectStoreVolume() {
  CEGUID guid;
  CREATE_SYSTEMGUID(&guid);
  return guid;
}

inline HANDLE openByName(const wchar_t* name, CENOTIFYREQUEST* request = nullptr, CEOID* oid = nullptr) {
  CEGUID volume = objectStoreVolume();
  CEOID found = 0;
  HANDLE h = CeOpenDatabaseEx(&volume, &found, const_cast<LPWSTR>(name), 0, CEDB_AUTOINCREMENT, request);
  if (oid) *oid = found;
  return h;
}

inline CEOID writeText(HANDLE db, CEOID record, CEPROPID id, const wchar_t* text) {
  CEPROPVAL value{};
  value.propid = id;
  value.val.lpwstr = const_cast<LPWSTR>(text);
  return CeWriteRecordProps(db, record, 1, &value);
}

}  // namespace objstore_tests
