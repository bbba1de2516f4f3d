// The Pocket Outlook connection: CoCreateInstance of the application, Logon(0); Logoff and release at the end.
#include "pim_connection.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace {

// The item a Find yielded, as the interface asked for; the yielded reference is released either way.
bool takeAs(IDispatch* found, REFIID iid, void** item) {
  *item = NULL;
  UniqueComPtr<IDispatch> yielded(found);
  if (!yielded) return false;
  HRESULT hr = yielded->QueryInterface(iid, item);
  return SUCCEEDED(hr) && *item != NULL;
}

}  // namespace

size_t copyCut(const WCHAR* text, WCHAR* buffer, size_t capacity) {
  if (capacity == 0) return 0;
  size_t length = 0;
  if (text) {
    // The library's length (many characters a step: a row's text is tens long), then cut to fit.
    length = std::min(wcslen(text), capacity - 1);
    std::memcpy(buffer, text, length * sizeof(WCHAR));
  }
  buffer[length] = 0;
  return length;
}

PimConnection::PimConnection() : loggedOn_(false) {
  HRESULT hr = CoCreateInstance(CLSID_Application, NULL, CLSCTX_INPROC_SERVER, IID_IPOutlookApp,
                                reinterpret_cast<void**>(application_.put()));
  if (FAILED(hr) || !application_) {
    application_.reset();
    return;
  }
  loggedOn_ = SUCCEEDED(application_->Logon(0));
}

PimConnection::~PimConnection() {
  if (loggedOn_) application_->Logoff();
}

bool PimConnection::openItems(int folder, UniqueComPtr<IFolder>& folderRef, UniqueComPtr<IPOutlookItemCollection>& items) const {
  if (!loggedOn_) return false;
  if (FAILED(application_->GetDefaultFolder(folder, folderRef.put())) || !folderRef) return false;
  return SUCCEEDED(folderRef->get_Items(items.put())) && items;
}

bool findFirst(IPOutlookItemCollection* items, const WCHAR* restriction, REFIID iid, void** item) {
  *item = NULL;
  IDispatch* found = NULL;
  if (FAILED(items->Find(const_cast<BSTR>(restriction), &found))) return false;
  return takeAs(found, iid, item);
}

bool findNext(IPOutlookItemCollection* items, REFIID iid, void** item) {
  *item = NULL;
  IDispatch* found = NULL;
  if (FAILED(items->FindNext(&found))) return false;
  return takeAs(found, iid, item);
}
