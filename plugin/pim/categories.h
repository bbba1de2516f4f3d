// The category names read straight from the object store's categories database.
#pragma once
#include <windows.h>
#include <windbase.h>

#include "pim/item_store.h"
#include "resources/resource.h"

// The part of a database name that marks the categories database.
extern const WCHAR kCategoriesDatabaseMark[];

enum class CategoriesSearch { kFound, kNone, kFailed };

struct CategoriesDatabase {
  CEOID oid = 0;
  WCHAR name[CEDB_MAXDBASENAMELEN] = {};
};

// Walks the object store's databases for the first whose name contains the mark. kFailed when the
// information of an enumerated database cannot be read.
CategoriesSearch findCategoriesDatabase(CategoriesDatabase* found);

// Rebuilds the store's categories from every string property of every record of the open database.
// Without a database (oid 0 or an unreadable one) the list is only cleared.
void readCategories(ItemStore& store, CEOID oid, HANDLE database);

// Leaves only the first item ("All") of the popup and appends every category in list order, with the
// command ID_CATEGORY_FIRST + its position.
void fillCategoryMenu(HMENU popup, ItemStore& store);
