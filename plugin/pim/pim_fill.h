// Filling store entries from Pocket Outlook items.
#pragma once
#include <windows.h>
#include <pimstore.h>

#include "pim/entries.h"

void fillAppointment(AppointmentEntry& entry, IAppointment* appointment);
// The entry takes the current task order (direction and key) with it.
void fillTask(TaskEntry& entry, ITask* task, LONG sortDirection, LONG sortKey);
void fillSpecialEvent(SpecialEventEntry& entry, IContact* contact, SpecialEventKind kind);
