// Pocket Outlook access for one operation: the connection, owned COM references and strings, item lookups.
#pragma once
#include <windows.h>
#include <pimstore.h>

// One owned COM reference, released when it goes (or is replaced).
template <class T>
class ComRef {
 public:
  ComRef() : pointer_(NULL) {}
  ~ComRef() { reset(); }
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;

  void reset() {
    if (pointer_) pointer_->Release();
    pointer_ = NULL;
  }
  // The address to receive a new reference into (the old one is released first).
  T** receive() {
    reset();
    return &pointer_;
  }
  T* get() const { return pointer_; }
  T* operator->() const { return pointer_; }
  bool empty() const { return pointer_ == NULL; }

 private:
  T* pointer_;
};

// A string the object model allocated, freed when it goes.
class OwnedBstr {
 public:
  OwnedBstr() : text_(NULL) {}
  ~OwnedBstr() { SysFreeString(text_); }
  OwnedBstr(const OwnedBstr&) = delete;
  OwnedBstr& operator=(const OwnedBstr&) = delete;
  BSTR* receive() {
    SysFreeString(text_);
    text_ = NULL;
    return &text_;
  }
  const WCHAR* text() const { return text_ ? text_ : L""; }

 private:
  BSTR text_;
};

// Copies TEXT into a buffer of CAPACITY characters, cut to CAPACITY - 1 and terminated.
void copyCut(const WCHAR* text, WCHAR* buffer, size_t capacity);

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
  bool openItems(int folder, ComRef<IFolder>& folderRef, ComRef<IPOutlookItemCollection>& items) const;

 private:
  ComRef<IPOutlookApp> application_;
  bool loggedOn_;
};

// The first item of ITEMS matching RESTRICTION as interface IID (IID_IAppointment...); false when none.
bool findFirst(IPOutlookItemCollection* items, const WCHAR* restriction, REFIID iid, void** item);
// The next match of the last Find; false when there is none.
bool findNext(IPOutlookItemCollection* items, REFIID iid, void** item);
