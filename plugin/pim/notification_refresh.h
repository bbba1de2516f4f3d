// Keeping the store current after a database notification: one item removed and reloaded.
#pragma once
#include <windows.h>

#include "pim/item_store.h"

// Removes the item's entries, then reloads it from Pocket Outlook; true when either changed the store.
bool refreshItem(ItemStore& store, DWORD oid, int kind);
// Loads one item (kind: PimItemKind) into the store; true when anything was added.
bool reloadItem(ItemStore& store, DWORD oid, int kind);
