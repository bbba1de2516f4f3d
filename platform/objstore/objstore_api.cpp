// The property database API: argument checks and last errors over the object store service.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>

#include "kernel/api_boundary.h"
#include "kernel/device.h"
#include "kernel/wide_text.h"
#include "objstore/service.h"
#include "windbase.h"
#include "winerror.h"

namespace {

using objstore::OpenDatabase;
using objstore::Property;
using objstore::Record;

// The size of the request as the device's 32-bit programs fill it in.
constexpr DWORD kDeviceNotifyRequestSize = 20;

bool isObjectStoreVolume(const CEGUID* guid) {
  if (!guid) return false;
  const auto* bytes = reinterpret_cast<const unsigned char*>(guid);
  return std::all_of(bytes, bytes + sizeof(CEGUID), [](unsigned char b) { return b == 0xFF; });
}

template <class R>
R fail(DWORD error, R result) {
  SetLastError(error);
  return result;
}

objstore::Store* openStore() { return objstore::service().freshStore(); }

void copyName(WCHAR* out, const std::wstring& name) {
  size_t length = std::min<size_t>(name.size(), CEDB_MAXDBASENAMELEN - 1);
  std::wmemcpy(out, name.data(), length);
  out[length] = 0;
}

// Bytes one property takes after the CEPROPVAL array (strings terminated, blobs as they are).
size_t payloadSize(const Property& p) {
  if (p.type() == CEVT_LPWSTR) return (p.text.size() + 1) * sizeof(WCHAR);
  if (p.type() == CEVT_BLOB) return p.bytes.size();
  return 0;
}

bool readValue(const CEPROPVAL& in, Property* out) {
  out->id = in.propid;
  switch (TypeFromPropID(in.propid)) {
    case CEVT_I2: out->number = in.val.iVal; return true;
    case CEVT_UI2: out->number = in.val.uiVal; return true;
    case CEVT_I4: out->number = in.val.lVal; return true;
    case CEVT_UI4: out->number = in.val.ulVal; return true;
    case CEVT_BOOL: out->number = in.val.boolVal ? 1 : 0; return true;
    case CEVT_FILETIME:
      out->number = int64_t(uint64_t(in.val.filetime.dwHighDateTime) << 32 | in.val.filetime.dwLowDateTime);
      return true;
    case CEVT_R8: out->real = in.val.dblVal; return true;
    case CEVT_LPWSTR:
      if (!in.val.lpwstr) return false;
      out->text = in.val.lpwstr;
      return true;
    case CEVT_BLOB:
      if (in.val.blob.dwCount && !in.val.blob.lpb) return false;
      out->bytes.assign(in.val.blob.lpb, in.val.blob.lpb + in.val.blob.dwCount);
      return true;
    default:
      return false;
  }
}

void writeValue(const Property& p, CEPROPVAL* out, BYTE** payload) {
  out->propid = p.id;
  out->wFlags = 0;
  out->wLenData = 0;
  std::memset(&out->val, 0, sizeof(out->val));
  switch (p.type()) {
    case CEVT_I2: out->val.iVal = short(p.number); break;
    case CEVT_UI2: out->val.uiVal = USHORT(p.number); break;
    case CEVT_I4: out->val.lVal = LONG(p.number); break;
    case CEVT_UI4: out->val.ulVal = ULONG(p.number); break;
    case CEVT_BOOL: out->val.boolVal = p.number ? TRUE : FALSE; break;
    case CEVT_FILETIME:
      out->val.filetime.dwLowDateTime = DWORD(uint64_t(p.number));
      out->val.filetime.dwHighDateTime = DWORD(uint64_t(p.number) >> 32);
      break;
    case CEVT_R8: out->val.dblVal = p.real; break;
    case CEVT_LPWSTR: {
      auto* text = reinterpret_cast<WCHAR*>(*payload);
      std::wmemcpy(text, p.text.data(), p.text.size());
      text[p.text.size()] = 0;
      out->val.lpwstr = text;
      *payload += payloadSize(p);
      break;
    }
    case CEVT_BLOB:
      out->val.blob.dwCount = DWORD(p.bytes.size());
      out->val.blob.lpb = *payload;
      if (!p.bytes.empty()) std::memcpy(*payload, p.bytes.data(), p.bytes.size());
      out->wLenData = WORD(std::min<size_t>(p.bytes.size(), 0xFFFF));
      *payload += payloadSize(p);
      break;
  }
}

size_t alignUp(size_t n) { return (n + alignof(CEPROPVAL) - 1) & ~(alignof(CEPROPVAL) - 1); }

}  // namespace

extern "C" CEOID WINAPI CeCreateDatabaseEx(PCEGUID pceguid, CEDBASEINFO* lpCEDBInfo) {
  return device::guarded<CEOID>(0, [&]() -> CEOID {
    if (!isObjectStoreVolume(pceguid) || !lpCEDBInfo || !(lpCEDBInfo->dwFlags & CEDB_VALIDNAME))
      return fail<CEOID>(ERROR_INVALID_PARAMETER, 0);
    size_t length = device::boundedLength(lpCEDBInfo->szDbaseName, CEDB_MAXDBASENAMELEN);
    if (length == 0 || length == CEDB_MAXDBASENAMELEN) return fail<CEOID>(ERROR_INVALID_PARAMETER, 0);
    objstore::Store* store = openStore();
    if (!store) return fail<CEOID>(ERROR_CANTOPEN, 0);
    DWORD type = (lpCEDBInfo->dwFlags & CEDB_VALIDTYPE) ? lpCEDBInfo->dwDbaseType : 0;
    DWORD error = 0;
    CEOID oid = store->createDatabase(std::wstring(lpCEDBInfo->szDbaseName, length), type, &error);
    if (!oid) return fail<CEOID>(error, 0);
    return oid;
  });
}

extern "C" HANDLE WINAPI CeOpenDatabaseEx(PCEGUID pceguid, PCEOID poid, LPWSTR lpszName, CEPROPID propid,
                                          DWORD dwFlags, CENOTIFYREQUEST* pReq) {
  return device::guarded<HANDLE>(INVALID_HANDLE_VALUE, [&]() -> HANDLE {
    if (!isObjectStoreVolume(pceguid) || !poid || (dwFlags & ~DWORD(CEDB_AUTOINCREMENT)) != 0)
      return fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
    // Sort orders are not kept: records are read in creation order, which an unsorted open gives.
    if (propid != 0) return fail(ERROR_NOT_SUPPORTED, INVALID_HANDLE_VALUE);
    if (pReq) {
      if ((pReq->dwSize != kDeviceNotifyRequestSize && pReq->dwSize != sizeof(CENOTIFYREQUEST)) || !pReq->hwnd ||
          pReq->dwFlags != CEDB_EXNOTIFICATION || pReq->hHeap)
        return fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
    }
    objstore::Store* store = openStore();
    if (!store) return fail(ERROR_CANTOPEN, INVALID_HANDLE_VALUE);
    const objstore::Database* database = nullptr;
    if (*poid != 0) {
      database = store->database(*poid);
    } else {
      if (!lpszName) return fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
      database = store->findDatabase(lpszName);
    }
    if (!database) return fail(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE);
    auto open = std::make_unique<OpenDatabase>();
    open->database = database->oid;
    open->autoIncrement = (dwFlags & CEDB_AUTOINCREMENT) != 0;
    if (pReq) {
      open->notifies = true;
      open->request = *pReq;
    }
    *poid = database->oid;
    uintptr_t handle = objstore::service().databases.add(std::move(open));
    device::accounting().opened(device::Counted::Database);
    return device::toHandle<HANDLE>(handle);
  });
}

extern "C" HANDLE WINAPI CeFindFirstDatabase(DWORD dwDbaseType) {
  return device::guarded<HANDLE>(INVALID_HANDLE_VALUE, [&]() -> HANDLE {
    objstore::Store* store = openStore();
    if (!store) return fail(ERROR_CANTOPEN, INVALID_HANDLE_VALUE);
    auto enumeration = std::make_unique<objstore::DatabaseEnumeration>();
    for (CEOID oid : store->databaseOids())
      if (dwDbaseType == 0 || store->database(oid)->type == dwDbaseType) enumeration->oids.push_back(oid);
    uintptr_t handle = objstore::service().enumerations.add(std::move(enumeration));
    device::accounting().opened(device::Counted::Database);
    return device::toHandle<HANDLE>(handle);
  });
}

extern "C" CEOID WINAPI CeFindNextDatabase(HANDLE hEnum) {
  return device::guarded<CEOID>(0, [&]() -> CEOID {
    auto* enumeration = objstore::service().enumerations.find(hEnum);
    if (!enumeration) return fail<CEOID>(ERROR_INVALID_HANDLE, 0);
    objstore::Store* store = openStore();
    while (store && enumeration->next < enumeration->oids.size()) {
      CEOID oid = enumeration->oids[enumeration->next++];
      if (store->database(oid)) return oid;  // skip what another process removed meanwhile
    }
    return fail<CEOID>(ERROR_NO_MORE_ITEMS, 0);
  });
}

extern "C" BOOL WINAPI CeOidGetInfo(CEOID oid, CEOIDINFO* oidInfo) {
  return device::guarded<BOOL>(FALSE, [&]() -> BOOL {
    if (!oidInfo) return fail(ERROR_INVALID_PARAMETER, FALSE);
    objstore::Store* store = openStore();
    if (!store) return fail(ERROR_CANTOPEN, FALSE);
    std::memset(oidInfo, 0, sizeof(*oidInfo));
    if (const objstore::Database* database = store->database(oid)) {
      oidInfo->wObjType = OBJTYPE_DATABASE;
      CEDBASEINFO& info = oidInfo->infDatabase;
      info.dwFlags = CEDB_VALIDNAME | CEDB_VALIDTYPE | CEDB_VALIDMODTIME;
      copyName(info.szDbaseName, database->name);
      info.dwDbaseType = database->type;
      info.wNumRecords = WORD(std::min<size_t>(database->records.size(), 0xFFFF));
      info.dwSize = DWORD(database->encodedBytes());
      info.ftLastModified.dwLowDateTime = DWORD(uint64_t(database->modified));
      info.ftLastModified.dwHighDateTime = DWORD(uint64_t(database->modified) >> 32);
      return TRUE;
    }
    if (const objstore::Database* owner = store->databaseOfRecord(oid)) {
      oidInfo->wObjType = OBJTYPE_RECORD;
      oidInfo->infRecord.oidParent = owner->oid;
      return TRUE;
    }
    return fail(ERROR_INVALID_PARAMETER, FALSE);
  });
}

// wNumVals counts the CEPROPVALs of a value seek; the seeks by position and identifier take none.
extern "C" CEOID WINAPI CeSeekDatabaseEx(HANDLE hDatabase, DWORD dwSeekType, DWORD dwValue, WORD wNumVals,
                                         LPDWORD lpdwIndex) {
  (void)wNumVals;
  return device::guarded<CEOID>(0, [&]() -> CEOID {
    OpenDatabase* open = objstore::service().databases.find(hDatabase);
    if (!open) return fail<CEOID>(ERROR_INVALID_HANDLE, 0);
    objstore::Store* store = openStore();
    const objstore::Database* database = store ? store->database(open->database) : nullptr;
    if (!database) return fail<CEOID>(ERROR_INVALID_HANDLE, 0);
    const auto& records = database->records;
    auto currentIndex = [&]() -> long {
      return long(std::distance(records.begin(), records.lower_bound(open->cursor)));
    };
    int64_t index;
    switch (dwSeekType) {
      case CEDB_SEEK_CEOID: {
        auto it = records.find(dwValue);
        if (it == records.end()) return fail<CEOID>(ERROR_INVALID_PARAMETER, 0);
        index = std::distance(records.begin(), it);
        break;
      }
      case CEDB_SEEK_BEGINNING: index = int64_t{dwValue}; break;
      case CEDB_SEEK_CURRENT: index = currentIndex() + int64_t{LONG(dwValue)}; break;
      // dwValue records back from the last one.
      case CEDB_SEEK_END: index = int64_t(records.size()) - 1 - int64_t{dwValue}; break;
      default: return fail<CEOID>(ERROR_INVALID_PARAMETER, 0);
    }
    if (index < 0 || index >= int64_t(records.size())) {
      // The device leaves the position past the end after a seek that runs off the records.
      open->cursor = records.empty() ? 0 : records.rbegin()->first + 1;
      return fail<CEOID>(ERROR_NO_MORE_ITEMS, 0);
    }
    auto it = std::next(records.begin(), index);
    open->cursor = it->first;
    if (lpdwIndex) *lpdwIndex = DWORD(index);
    return it->first;
  });
}

extern "C" CEOID WINAPI CeSeekDatabase(HANDLE hDatabase, DWORD dwSeekType, DWORD dwValue, LPDWORD lpdwIndex) {
  return CeSeekDatabaseEx(hDatabase, dwSeekType, dwValue, 0, lpdwIndex);
}

extern "C" CEOID WINAPI CeReadRecordPropsEx(HANDLE hDbase, DWORD dwFlags, LPWORD lpcPropID, CEPROPID* rgPropID,
                                            LPBYTE* lplpBuffer, LPDWORD lpcbBuffer, HANDLE hHeap) {
  return device::guarded<CEOID>(0, [&]() -> CEOID {
    OpenDatabase* open = objstore::service().databases.find(hDbase);
    if (!open) return fail<CEOID>(ERROR_INVALID_HANDLE, 0);
    // There are no private heaps on this device: the buffer always comes from LocalAlloc.
    if (!lpcPropID || !lplpBuffer || !lpcbBuffer || hHeap || (dwFlags & ~DWORD(CEDB_ALLOWREALLOC)) != 0 ||
        (rgPropID && *lpcPropID == 0))
      return fail<CEOID>(ERROR_INVALID_PARAMETER, 0);
    objstore::Store* store = openStore();
    const objstore::Database* database = store ? store->database(open->database) : nullptr;
    if (!database) return fail<CEOID>(ERROR_INVALID_HANDLE, 0);
    auto it = database->records.lower_bound(open->cursor);
    if (it == database->records.end()) return fail<CEOID>(ERROR_NO_MORE_ITEMS, 0);
    const Record& record = it->second;

    // The properties asked for, in the order asked (all of them when rgPropID is NULL).
    std::vector<Property> chosen;
    std::vector<bool> missing;
    if (rgPropID) {
      for (WORD i = 0; i < *lpcPropID; ++i) {
        const Property* p = objstore::findProperty(record, rgPropID[i]);
        Property entry;
        entry.id = rgPropID[i];
        chosen.push_back(p ? *p : entry);
        missing.push_back(p == nullptr);
      }
    } else {
      chosen = record;
      missing.assign(chosen.size(), false);
    }
    size_t needed = alignUp(chosen.size() * sizeof(CEPROPVAL));
    for (size_t i = 0; i < chosen.size(); ++i)
      if (!missing[i]) needed += payloadSize(chosen[i]);
    if (needed == 0) needed = sizeof(CEPROPVAL);

    if (!*lplpBuffer || *lpcbBuffer < needed) {
      if (!(dwFlags & CEDB_ALLOWREALLOC)) {
        *lpcbBuffer = DWORD(needed);
        return fail<CEOID>(ERROR_INSUFFICIENT_BUFFER, 0);
      }
      auto* grown = static_cast<LPBYTE>(LocalAlloc(LMEM_FIXED, needed));
      if (!grown) return fail<CEOID>(device::kOutOfMemoryError, 0);
      if (*lplpBuffer) LocalFree(*lplpBuffer);
      *lplpBuffer = grown;
      *lpcbBuffer = DWORD(needed);
    }
    auto* values = reinterpret_cast<CEPROPVAL*>(*lplpBuffer);
    BYTE* payload = *lplpBuffer + alignUp(chosen.size() * sizeof(CEPROPVAL));
    for (size_t i = 0; i < chosen.size(); ++i) {
      if (missing[i]) {
        std::memset(&values[i], 0, sizeof(CEPROPVAL));
        values[i].propid = chosen[i].id;
        values[i].wFlags = CEDB_PROPNOTFOUND;
        continue;
      }
      writeValue(chosen[i], &values[i], &payload);
    }
    *lpcPropID = WORD(chosen.size());
    CEOID oid = it->first;
    if (open->autoIncrement) open->cursor = oid + 1;
    return oid;
  });
}

extern "C" CEOID WINAPI CeWriteRecordProps(HANDLE hDbase, CEOID oidRecord, WORD cPropID, CEPROPVAL* rgPropVal) {
  return device::guarded<CEOID>(0, [&]() -> CEOID {
    OpenDatabase* open = objstore::service().databases.find(hDbase);
    if (!open) return fail<CEOID>(ERROR_INVALID_HANDLE, 0);
    if (cPropID == 0 || !rgPropVal) return fail<CEOID>(ERROR_INVALID_PARAMETER, 0);
    objstore::Change change;
    change.kind = objstore::Change::Kind::Write;
    change.database = open->database;
    change.record = oidRecord;
    for (WORD i = 0; i < cPropID; ++i) {
      if (rgPropVal[i].wFlags & CEDB_PROPDELETE) {
        change.removed.push_back(rgPropVal[i].propid);
        continue;
      }
      Property p;
      if (!readValue(rgPropVal[i], &p)) return fail<CEOID>(ERROR_INVALID_PARAMETER, 0);
      change.properties.push_back(std::move(p));
    }
    objstore::Store* store = openStore();
    if (!store) return fail<CEOID>(ERROR_CANTOPEN, 0);
    if (oidRecord != 0) {
      const objstore::Database* owner = store->databaseOfRecord(oidRecord);
      if (!owner || owner->oid != open->database) return fail<CEOID>(ERROR_INVALID_PARAMETER, 0);
    }
    std::vector<CEOID> oids;
    std::string error;
    if (!objstore::service().commit({change}, &oids, &error) || oids.empty())
      return fail<CEOID>(ERROR_WRITE_FAULT, 0);
    return oids.front();
  });
}

extern "C" BOOL WINAPI CeDeleteRecord(HANDLE hDatabase, CEOID oidRecord) {
  return device::guarded<BOOL>(FALSE, [&]() -> BOOL {
    OpenDatabase* open = objstore::service().databases.find(hDatabase);
    if (!open) return fail(ERROR_INVALID_HANDLE, FALSE);
    objstore::Store* store = openStore();
    if (!store) return fail(ERROR_CANTOPEN, FALSE);
    const objstore::Database* owner = store->databaseOfRecord(oidRecord);
    if (!owner || owner->oid != open->database) return fail(ERROR_INVALID_PARAMETER, FALSE);
    objstore::Change change;
    change.kind = objstore::Change::Kind::Delete;
    change.database = open->database;
    change.record = oidRecord;
    std::vector<CEOID> oids;
    std::string error;
    if (!objstore::service().commit({change}, &oids, &error)) return fail(ERROR_WRITE_FAULT, FALSE);
    return TRUE;
  });
}

extern "C" BOOL WINAPI CeFreeNotification(PCENOTIFYREQUEST pRequest, PCENOTIFICATION pNotify) {
  return device::guarded<BOOL>(FALSE, [&]() -> BOOL {
    if (!pRequest || !pNotify || !objstore::service().freeNotification(pNotify))
      return fail(ERROR_INVALID_PARAMETER, FALSE);
    return TRUE;
  });
}
