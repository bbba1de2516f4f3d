// The per-item refresh after a notification: remove the item's entries, then load it again.
#include "pim/notification_refresh.h"

bool refreshItem(ItemStore& store, DWORD oid, int kind) {
  bool removed = store.removeItem(oid, kind);
  bool added = reloadItem(store, oid, kind);
  return removed || added;
}
