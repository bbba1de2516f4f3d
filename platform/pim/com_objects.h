// The object model's COM classes: reference counting, interface lookup, and the item state they share.
#pragma once
#include <algorithm>
#include <cwchar>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kernel/api_boundary.h"
#include "kernel/device.h"
#include "objbase.h"
#include "objstore/record.h"
#include "pim/query.h"
#include "pim/schema.h"
#include "pimstore.h"

namespace pim {

IUnknown* createApplication();

// The text of a string handed in by the caller (a null string is empty).
inline std::wstring textOf(BSTR value) { return value ? std::wstring(value, std::wcslen(value)) : std::wstring(); }

// Counting, QueryInterface for IUnknown, IDispatch and the class's own interface.
template <class Interface>
class ComObject : public Interface {
 public:
  explicit ComObject(const IID& iid) : iid_(iid) {
    if (device::Device::isOpen()) device::accounting().opened(device::Counted::ComObject);
  }
  virtual ~ComObject() {
    if (device::Device::isOpen()) device::accounting().closed(device::Counted::ComObject);
  }
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    // The class's own interface first: what a caller of Find or Item asks an item for.
    if (IsEqualGUID(riid, iid_) || IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IDispatch)) {
      *out = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 private:
  IID iid_;
  ULONG references_ = 1;
};

// A few property identifiers in ascending order: a vector, as most items never change one.
class PropertySet {
 public:
  void insert(CEPROPID id) {
    auto at = std::lower_bound(ids_.begin(), ids_.end(), id);
    if (at == ids_.end() || *at != id) ids_.insert(at, id);
  }
  void erase(CEPROPID id) {
    auto at = std::lower_bound(ids_.begin(), ids_.end(), id);
    if (at != ids_.end() && *at == id) ids_.erase(at);
  }
  size_t count(CEPROPID id) const { return std::binary_search(ids_.begin(), ids_.end(), id) ? 1 : 0; }
  void clear() { ids_.clear(); }
  std::vector<CEPROPID>::const_iterator begin() const { return ids_.begin(); }
  std::vector<CEPROPID>::const_iterator end() const { return ids_.end(); }

 private:
  std::vector<CEPROPID> ids_;
};

// What an item object holds: its record as stored when it was made (read a property at a time), the record
// decoded at the first change or whole read, the changes not yet saved, and an occurrence's times.
class ItemState {
 public:
  // STORED: the item's record when the caller has it at hand (else it is looked up by OID).
  ItemState(Kind kind, CEOID oid, const Found* found, const objstore::StoredRecord* stored);

  HRESULT getText(CEPROPID id, BSTR* out) const;
  HRESULT putText(CEPROPID id, BSTR value);
  HRESULT getDate(CEPROPID id, DATE* out) const;
  HRESULT putDate(CEPROPID id, DATE value);
  HRESULT getBool(CEPROPID id, VARIANT_BOOL* out) const;
  HRESULT putBool(CEPROPID id, VARIANT_BOOL value);
  HRESULT getLong(CEPROPID id, LONG* out, LONG fallback) const;
  HRESULT putLong(CEPROPID id, LONG value);
  HRESULT getOid(LONG* out) const;
  HRESULT getIsRecurring(VARIANT_BOOL* out) const;

  HRESULT save();
  HRESULT remove();
  HRESULT display() const;

  // The line an item is known by in the event log and on the command line: subject or names.
  std::wstring title() const;

 private:
  objstore::Record& record() const;
  const uint8_t* storedBytes() const { return stored_.get(); }
  // The first stored property ID, or nullptr; what it points to lasts until the next call. Inline where the
  // reads are, so that no call through the library's table stands between a getter and the bytes.
  inline const objstore::EncodedProperty* storedProperty(CEPROPID id) const;
  const objstore::EncodedProperty* storedPastIndex(CEPROPID id) const;
  std::optional<double> real(CEPROPID id) const;
  std::optional<int64_t> number(CEPROPID id) const;
  std::wstring text(CEPROPID id) const;
  void set(objstore::Property p);

  Kind kind_;
  CEOID oid_;
  objstore::RecordBytes stored_;
  size_t storedSize_ = 0;
  objstore::PropertyIndex index_;  // the stored record's
  mutable objstore::EncodedProperty found_;  // the last one storedProperty found
  mutable std::optional<objstore::Record> record_;
  PropertySet changed_;
  PropertySet removed_;
  bool recurring() const;
  mutable std::optional<bool> recurring_;  // read from the stored form when first asked
  bool occurrence_ = false;
  double occurrenceStart_ = 0;
  double occurrenceEnd_ = 0;
};

// A new object for an item (FOUND: as a query yielded it; nullptr: the record itself, or a new item when OID is 0).
IDispatch* createItem(Kind kind, CEOID oid, const Found* found, const objstore::StoredRecord* stored = nullptr);

// What Display shows: the folder's name as the window title, the subject (a contact's name) as the heading,
// then one labelled line for each field that is set.
struct CardLine {
  std::wstring label;
  std::wstring value;
  bool paragraph = false;  // the notes: broken into lines over the rest of the card
};
struct ItemCard {
  std::wstring title;
  std::wstring heading;
  std::vector<CardLine> lines;
};
ItemCard itemCard(Kind kind, const objstore::Record& record, const Found* found, const std::wstring& heading);
void showItemCard(const ItemCard& card);

}  // namespace pim
