// Opening, deleting and completing one Pocket Outlook item by its object identifier.
#pragma once
#include <windows.h>

// What openPimItem does with the item.
enum PimAction { kDeleteItem = 0, kDisplayItem = 1, kToggleCompletion = 2 };

// Kinds of the selected item, numbered as the tabs that show them.
enum SelectedKind { kAppointmentKind = 0, kTaskKind = 1, kContactKind = 2 };

// One connection for one action; nothing happens when Pocket Outlook cannot be reached or the item is gone.
// Appointments can be displayed or deleted, tasks also have their completion toggled, contacts only displayed.
void openPimItem(DWORD oid, DWORD kind, PimAction action);
