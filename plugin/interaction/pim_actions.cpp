// openPimItem: the item found by "[Oid] = n" in its kind's default folder is displayed, deleted or completed.
#include "interaction/pim_actions.h"

#include "pim_connection.h"

namespace {

const WCHAR kOidRestriction[] = L"[Oid] = %lu";
constexpr size_t kRestrictionChars = 32;

int folderOf(DWORD kind) {
  if (kind == kTaskKind) return olFolderTasks;
  if (kind == kContactKind) return olFolderContacts;
  return olFolderCalendar;
}

void actOnAppointment(IAppointment* appointment, PimAction action) {
  if (action == kDeleteItem) appointment->Delete();
  else if (action == kDisplayItem) appointment->Display();
}

void actOnTask(ITask* task, PimAction action) {
  if (action == kDeleteItem) {
    task->Delete();
  } else if (action == kDisplayItem) {
    task->Display();
  } else if (action == kToggleCompletion) {
    VARIANT_BOOL complete = VARIANT_FALSE;
    task->get_Complete(&complete);
    task->put_Complete(complete != 0 ? VARIANT_FALSE : VARIANT_TRUE);
    task->Save();
  }
}

// The item is released before the collection, the folder and the connection (declared in that order).
template <class Item>
bool findItem(IPOutlookItemCollection* items, const WCHAR* restriction, REFIID iid, UniqueComPtr<Item>& item) {
  return findFirst(items, restriction, iid, reinterpret_cast<void**>(item.put()));
}

}  // namespace

void openPimItem(DWORD oid, DWORD kind, PimAction action) {
  PimConnection connection;
  UniqueComPtr<IFolder> folder;
  UniqueComPtr<IPOutlookItemCollection> items;
  if (!connection.isOpen() || !connection.openItems(folderOf(kind), folder, items)) return;
  WCHAR restriction[kRestrictionChars];
  wsprintfW(restriction, kOidRestriction, oid);  // the device's %lu is 32 bits wide, as a DWORD
  if (kind == kAppointmentKind) {
    UniqueComPtr<IAppointment> appointment;
    if (findItem(items.get(), restriction, IID_IAppointment, appointment)) actOnAppointment(appointment.get(), action);
  } else if (kind == kTaskKind) {
    UniqueComPtr<ITask> task;
    if (findItem(items.get(), restriction, IID_ITask, task)) actOnTask(task.get(), action);
  } else if (kind == kContactKind) {
    UniqueComPtr<IContact> contact;
    if (findItem(items.get(), restriction, IID_IContact, contact) && action == kDisplayItem) contact->Display();
  }
}
