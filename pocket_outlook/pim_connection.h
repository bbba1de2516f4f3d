// Pocket Outlook access for one operation: the connection, item lookups and the text of returned strings.
#pragma once
#include <windows.h>
#include <pimstore.h>
#include <unique_handle.h>

// The text of a string the object model allocated; empty for none.
inline const WCHAR* textOf(const UniqueBstr& text) { return text ? text.get() : L""; }

// Copies TEXT (none: nothing) into a buffer of CAPACITY characters, cut to CAPACITY - 1 and terminated; returns
// the characters copied.
size_t copyCut(const WCHAR* text, WCHAR* buffer, size_t capacity);

// The application object, created and logged on for one operation; logged off and released at its end.
// Nothing of Pocket Outlook is kept from one connection to the next.
class PimConnection {
 public:
  PimConnection();
  ~PimConnection();
  PimConnection(const PimConnection&) = delete;
  PimConnection& operator=(const PimConnection&) = delete;

  // False when the object could not be created or logged on to; the operation then does nothing.
  bool isOpen() const { return loggedOn_; }
  IPOutlookApp* application() const { return application_.get(); }

  // The item collection of a default folder (olFolderCalendar, olFolderContacts, olFolderTasks).
  bool openItems(int folder, UniqueComPtr<IFolder>& folderRef, UniqueComPtr<IPOutlookItemCollection>& items) const;

 private:
  UniqueComPtr<IPOutlookApp> application_;
  bool loggedOn_;
};

// The first item of ITEMS matching RESTRICTION as interface IID (IID_IAppointment...); false when none.
bool findFirst(IPOutlookItemCollection* items, const WCHAR* restriction, REFIID iid, void** item);
// The next match of the last Find; false when there is none.
bool findNext(IPOutlookItemCollection* items, REFIID iid, void** item);
