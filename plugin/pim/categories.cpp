// Finding the categories database and reading its records into the store's category list.
#include "pim/categories.h"

#include <wchar.h>
#include <unique_handle.h>

#include <memory>

const WCHAR kCategoriesDatabaseMark[] = L"Categories Database";

namespace {

bool nameHasMark(const WCHAR* name) {
  // The name buffer may be full without a terminator: compare within its bounds.
  WCHAR bounded[CEDB_MAXDBASENAMELEN + 1] = {};
  for (size_t i = 0; i < CEDB_MAXDBASENAMELEN && name[i]; ++i) bounded[i] = name[i];
  return wcsstr(bounded, kCategoriesDatabaseMark) != nullptr;
}

}  // namespace

CategoriesSearch findCategoriesDatabase(CategoriesDatabase* found) {
  UniqueDatabase databases(CeFindFirstDatabase(0));  // an enumeration of the store's databases
  if (!databases) return CategoriesSearch::kNone;
  for (CEOID oid = CeFindNextDatabase(databases.get()); oid != 0; oid = CeFindNextDatabase(databases.get())) {
    CEOIDINFO info = {};
    if (!CeOidGetInfo(oid, &info)) return CategoriesSearch::kFailed;
    if (info.wObjType != OBJTYPE_DATABASE || !nameHasMark(info.infDatabase.szDbaseName)) continue;
    found->oid = oid;
    for (size_t i = 0; i < CEDB_MAXDBASENAMELEN; ++i) found->name[i] = info.infDatabase.szDbaseName[i];
    found->name[CEDB_MAXDBASENAMELEN - 1] = 0;
    return CategoriesSearch::kFound;
  }
  return CategoriesSearch::kNone;
}

void readCategories(ItemStore& store, CEOID oid, HANDLE database) {
  store.categories().clear();
  if (oid == 0) return;
  CEOIDINFO info = {};
  if (!CeOidGetInfo(oid, &info) || info.wObjType != OBJTYPE_DATABASE) return;
  DWORD index = 0;
  CeSeekDatabase(database, CEDB_SEEK_BEGINNING, 0, &index);
  // The record buffer CeReadRecordPropsEx allocates and grows.
  UniqueLocalMemory<BYTE> buffer;
  DWORD bufferSize = 0;
  for (WORD record = 0; record < info.infDatabase.wNumRecords; ++record) {
    WORD count = 0;
    if (CeReadRecordPropsEx(database, CEDB_ALLOWREALLOC, &count, NULL, buffer.addressOf(), &bufferSize, NULL) == 0)
      continue;
    const CEPROPVAL* values = reinterpret_cast<const CEPROPVAL*>(buffer.get());
    for (WORD i = 0; i < count; ++i) {
      if (TypeFromPropID(values[i].propid) != CEVT_LPWSTR || (values[i].wFlags & CEDB_PROPNOTFOUND) ||
          !values[i].val.lpwstr)
        continue;
      auto entry = std::make_unique<CategoryEntry>();
      entry->name.assign(values[i].val.lpwstr);
      store.categories().insert(std::move(entry));
    }
  }
}

void fillCategoryMenu(HMENU popup, ItemStore& store) {
  if (!popup) return;
  while (DeleteMenu(popup, 1, MF_BYPOSITION)) {
  }
  UINT position = 0;
  for (CategoryEntry* entry = store.categories().head(); entry; entry = entry->next, ++position)
    AppendMenuW(popup, MF_STRING, ID_CATEGORY_FIRST + position, entry->name.c_str());
}
