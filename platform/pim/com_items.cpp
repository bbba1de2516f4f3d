// Appointment, task and contact objects over their records; Save, Delete and Display go through the store.
#include "kernel/bstr.h"
#include "kernel/wide_text.h"
#include "objstore/service.h"
#include "pim/com_objects.h"
#include "pim/ole_date.h"
#include "pim/writer.h"

namespace pim {
namespace {

// The value forms by type, held here: the library's own table would be read through its symbol table.
constexpr std::array<uint8_t, 72> kValueForms = objstore::kValueForms;

double defaultStart() {
  // A new appointment starts at the next full hour and lasts one hour, as on the device.
  SYSTEMTIME now = device::clock().localTime();
  return makeDate({now.wYear, now.wMonth, now.wDay, now.wHour}) + 1.0 / 24;
}

}  // namespace

ItemState::ItemState(Kind kind, CEOID oid, const Found* found, const objstore::StoredRecord* stored)
    : kind_(kind), oid_(oid) {
  if (oid_) {
    // Whoever makes the item (a Find, FindNext's Find, GetItemFromOid) has just taken in others' commits.
    if (!stored) {
      objstore::Store* store = objstore::service().store();
      stored = store ? store->storedRecord(oid_) : nullptr;
    }
    if (stored) {
      stored_ = stored->bytes();
      storedSize_ = stored->encodedSize();
      index_ = stored->index();
    }
  } else {
    record_.emplace();
    if (kind_ == Kind::Appointment) {
      double start = defaultStart();
      set(objstore::realProperty(kStart, start));
      set(objstore::realProperty(kEnd, start + 1.0 / 24));
    }
  }
  if (found && found->isOccurrence) {
    occurrence_ = true;
    occurrenceStart_ = found->start;
    occurrenceEnd_ = found->end;
  }
}

objstore::Record& ItemState::record() const {
  if (!record_) record_ = objstore::decodeRecord(storedBytes(), storedSize_).value_or(objstore::Record{});
  return *record_;
}

const objstore::EncodedProperty* ItemState::storedProperty(CEPROPID id) const {
  // Most reads are of fields the record lacks: its index's bits tell.
  if (!(index_.bits & objstore::propertyBit(id))) return nullptr;
  // Straight to each indexed property in turn: its identifier, then eight bytes of value, or a 32-bit size and
  // as many bytes (the record is well formed).
  auto get32 = [](const uint8_t* b) {
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  };
  const uint8_t* const base = storedBytes();
  for (size_t i = 0; i < index_.count; ++i) {
    const uint8_t* const at = base + index_.starts[i];
    if (get32(at) != id) continue;
    const bool sized = kValueForms[TypeFromPropID(id)] == 2;
    found_.id = id;
    found_.data = at + (sized ? 8 : 4);
    found_.size = sized ? get32(at + 4) : 8;
    return &found_;
  }
  return index_.whole ? nullptr : storedPastIndex(id);
}

const objstore::EncodedProperty* ItemState::storedPastIndex(CEPROPID id) const {
  // A long record: searched from its start.
  auto found = objstore::findEncodedProperty(storedBytes(), storedSize_, id);
  if (!found) return nullptr;
  found_ = *found;
  return &found_;
}

bool ItemState::recurring() const {
  if (!recurring_) {
    bool recurs = false;
    if (kind_ == Kind::Appointment && stored_) {
      auto rule = storedProperty(kRecurrenceRule);
      recurs = (rule && rule->size > 0) || storedProperty(kExtraDates);
    }
    recurring_ = recurs;
  }
  return *recurring_;
}

std::optional<double> ItemState::real(CEPROPID id) const {
  if (record_) {
    const objstore::Property* p = objstore::findProperty(*record_, id);
    return p ? std::optional(p->real) : std::nullopt;
  }
  auto p = storedProperty(id);
  return p ? std::optional(p->real()) : std::nullopt;
}

std::optional<int64_t> ItemState::number(CEPROPID id) const {
  if (record_) {
    const objstore::Property* p = objstore::findProperty(*record_, id);
    return p ? std::optional(p->number) : std::nullopt;
  }
  auto p = storedProperty(id);
  return p ? std::optional(p->number()) : std::nullopt;
}

std::wstring ItemState::text(CEPROPID id) const {
  if (record_) {
    const objstore::Property* p = objstore::findProperty(*record_, id);
    return p ? p->text : std::wstring();
  }
  auto p = storedProperty(id);
  return p ? device::widen(p->utf8()) : std::wstring();
}

void ItemState::set(objstore::Property p) {
  changed_.insert(p.id);
  removed_.erase(p.id);
  objstore::setProperty(record(), std::move(p));
}

HRESULT ItemState::getText(CEPROPID id, BSTR* out) const {
  return device::guardedResult([&] {
    if (!out) return E_POINTER;
    if (record_) {
      const objstore::Property* p = objstore::findProperty(*record_, id);
      *out = SysAllocString(p ? p->text.c_str() : L"");
      return *out ? S_OK : E_OUTOFMEMORY;
    }
    // Straight from the stored UTF-8 into the caller's string.
    auto p = storedProperty(id);
    *out = p ? device::bstrFromUtf8(p->utf8()) : device::emptyBstr();
    return *out ? S_OK : E_OUTOFMEMORY;
  });
}

HRESULT ItemState::putText(CEPROPID id, BSTR value) {
  return device::guardedResult([&] {
    set(objstore::textProperty(id, textOf(value)));
    return S_OK;
  });
}

HRESULT ItemState::getDate(CEPROPID id, DATE* out) const {
  return device::guardedResult([&] {
    if (!out) return E_POINTER;
    if (occurrence_ && id == kStart) *out = occurrenceStart_;
    else if (occurrence_ && id == kEnd) *out = occurrenceEnd_;
    else *out = real(id).value_or(kNoDate);
    return S_OK;
  });
}

HRESULT ItemState::putDate(CEPROPID id, DATE value) {
  return device::guardedResult([&] {
    if (value == kNoDate && id != kStart && id != kEnd) {
      objstore::removeProperty(record(), id);
      changed_.erase(id);
      removed_.insert(id);
      return S_OK;
    }
    if (!(value > -657435.0 && value < 2958466.0)) return E_INVALIDARG;  // years 100 to 9999
    set(objstore::realProperty(id, value));
    return S_OK;
  });
}

HRESULT ItemState::getBool(CEPROPID id, VARIANT_BOOL* out) const {
  return device::guardedResult([&] {
    if (!out) return E_POINTER;
    *out = number(id).value_or(0) ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  });
}

HRESULT ItemState::putBool(CEPROPID id, VARIANT_BOOL value) {
  return device::guardedResult([&] {
    set(objstore::numberProperty(id, value ? 1 : 0));
    return S_OK;
  });
}

HRESULT ItemState::getLong(CEPROPID id, LONG* out, LONG fallback) const {
  return device::guardedResult([&] {
    if (!out) return E_POINTER;
    auto value = number(id);
    *out = value ? LONG(*value) : fallback;
    return S_OK;
  });
}

HRESULT ItemState::putLong(CEPROPID id, LONG value) {
  return device::guardedResult([&] {
    if (id == kImportance && (value < olImportanceLow || value > olImportanceHigh)) return E_INVALIDARG;
    if (id == kSensitivity && (value < olNormal || value > olConfidential)) return E_INVALIDARG;
    set(objstore::numberProperty(id, value));
    return S_OK;
  });
}

HRESULT ItemState::getOid(LONG* out) const {
  return device::guardedResult([&] {
    if (!out) return E_POINTER;
    *out = LONG(oid_);
    return S_OK;
  });
}

HRESULT ItemState::getIsRecurring(VARIANT_BOOL* out) const {
  return device::guardedResult([&] {
    if (!out) return E_POINTER;
    *out = recurring() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  });
}

std::wstring ItemState::title() const {
  if (kind_ != Kind::Contact) return text(kSubject);
  std::wstring first = text(kFirstName), last = text(kLastName);
  return first.empty() ? last : last.empty() ? first : first + L" " + last;
}

HRESULT ItemState::save() {
  return device::guardedResult([&] {
    objstore::Record changes;
    for (const auto& p : record()) {
      if (!oid_ || changed_.count(p.id)) {
        // Saving one occurrence keeps the series' times.
        if (occurrence_ && (p.id == kStart || p.id == kEnd)) continue;
        changes.push_back(p);
      }
    }
    if (kind_ == Kind::Appointment) {
      const auto* start = objstore::findProperty(record(), kStart);
      const auto* end = objstore::findProperty(record(), kEnd);
      if (start && end && end->real < start->real) return E_INVALIDARG;
    }
    bool completing = kind_ == Kind::Task && oid_ && changed_.count(kComplete);
    std::string error;
    std::vector<CEPROPID> removed(removed_.begin(), removed_.end());
    CEOID saved = saveItem(kind_, oid_, changes, removed, &error);
    if (!saved) return E_FAIL;
    oid_ = saved;
    changed_.clear();
    removed_.clear();
    if (completing) {
      VARIANT_BOOL complete;
      getBool(kComplete, &complete);
      device::eventLog().append("pim complete task " + std::to_string(oid_) + " " + (complete ? "1" : "0") + " \"" +
                                device::narrow(title()) + "\"");
    }
    return S_OK;
  });
}

HRESULT ItemState::remove() {
  return device::guardedResult([&] {
    if (!oid_) return E_FAIL;
    std::string error;
    if (!deleteItem(kind_, oid_, &error)) return E_FAIL;
    device::eventLog().append("pim delete " + std::string(kindName(kind_)) + " " + std::to_string(oid_) + " \"" +
                              device::narrow(title()) + "\"");
    oid_ = 0;
    return S_OK;
  });
}

HRESULT ItemState::display() const {
  return device::guardedResult([&] {
    Found found{oid_, recurring(), occurrence_, occurrenceStart_, occurrenceEnd_};
    device::eventLog().append("pim display " + std::string(kindName(kind_)) + " " + std::to_string(oid_) + " \"" +
                              device::narrow(title()) + "\"");
    showItemCard(itemCard(kind_, record(), &found, title()));
    return S_OK;
  });
}

namespace {

// A pass makes and drops one item object per item: blocks of each item class are kept on short free lists
// of the thread. The sanitizer build allocates each object, so it still sees every misuse.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolingItems = false;
#else
constexpr bool kPoolingItems = true;
#endif
constexpr size_t kItemsKept = 16;
struct FreeItems {
  size_t size;  // of the blocks kept (0 before the first)
  void* first;
  size_t kept;
};
// One list for each item class, chosen when it is compiled. Initial-exec: the library is loaded with the program,
// so a block costs no TLS lookup call.
enum ItemList : size_t { kAppointmentList, kTaskList, kContactList, kItemLists };
thread_local FreeItems freeItems[kItemLists] __attribute__((tls_model("initial-exec")));

template <ItemList Which>
void* takeItemBlock(size_t size) {
  FreeItems& list = freeItems[Which];
  if (kPoolingItems && list.first && list.size == size) {
    void* block = list.first;
    list.first = *static_cast<void**>(block);
    --list.kept;
    return block;
  }
  return ::operator new(size);
}

template <ItemList Which>
void giveItemBlock(void* block, size_t size) {
  FreeItems& list = freeItems[Which];
  if (kPoolingItems && list.kept < kItemsKept && (list.size == size || !list.first)) {
    list.size = size;
    *static_cast<void**>(block) = list.first;
    list.first = block;
    ++list.kept;
    return;
  }
  ::operator delete(block, size);
}

// What every item class offers over its state: the identifier, Save, Delete and Display.
template <class Interface, ItemList Blocks>
class ItemObject : public ComObject<Interface> {
 public:
  static void* operator new(size_t size) { return takeItemBlock<Blocks>(size); }
  static void operator delete(void* block, size_t size) { giveItemBlock<Blocks>(block, size); }

  ItemObject(const IID& iid, Kind kind, CEOID oid, const Found* found, const objstore::StoredRecord* stored)
      : ComObject<Interface>(iid), item_(kind, oid, found, stored) {}
  HRESULT STDMETHODCALLTYPE get_Oid(LONG* p) override { return item_.getOid(p); }
  HRESULT STDMETHODCALLTYPE Save() override { return item_.save(); }
  HRESULT STDMETHODCALLTYPE Delete() override { return item_.remove(); }
  HRESULT STDMETHODCALLTYPE Display() override { return item_.display(); }

 protected:
  ItemState item_;
};

class Appointment : public ItemObject<IAppointment, kAppointmentList> {
 public:
  Appointment(CEOID oid, const Found* found, const objstore::StoredRecord* stored)
      : ItemObject(IID_IAppointment, Kind::Appointment, oid, found, stored) {}
  HRESULT STDMETHODCALLTYPE get_Subject(BSTR* p) override { return item_.getText(kSubject, p); }
  HRESULT STDMETHODCALLTYPE get_Location(BSTR* p) override { return item_.getText(kLocation, p); }
  HRESULT STDMETHODCALLTYPE get_Categories(BSTR* p) override { return item_.getText(kCategories, p); }
  HRESULT STDMETHODCALLTYPE get_Start(DATE* p) override { return item_.getDate(kStart, p); }
  HRESULT STDMETHODCALLTYPE get_End(DATE* p) override { return item_.getDate(kEnd, p); }
  HRESULT STDMETHODCALLTYPE get_AllDayEvent(VARIANT_BOOL* p) override { return item_.getBool(kAllDay, p); }
  HRESULT STDMETHODCALLTYPE get_ReminderSet(VARIANT_BOOL* p) override { return item_.getBool(kReminderSet, p); }
  HRESULT STDMETHODCALLTYPE get_IsRecurring(VARIANT_BOOL* p) override { return item_.getIsRecurring(p); }
  HRESULT STDMETHODCALLTYPE get_Sensitivity(LONG* p) override { return item_.getLong(kSensitivity, p, olNormal); }
  HRESULT STDMETHODCALLTYPE put_Subject(BSTR v) override { return item_.putText(kSubject, v); }
  HRESULT STDMETHODCALLTYPE put_Location(BSTR v) override { return item_.putText(kLocation, v); }
  HRESULT STDMETHODCALLTYPE put_Categories(BSTR v) override { return item_.putText(kCategories, v); }
  HRESULT STDMETHODCALLTYPE put_Start(DATE v) override { return item_.putDate(kStart, v); }
  HRESULT STDMETHODCALLTYPE put_End(DATE v) override { return item_.putDate(kEnd, v); }
  HRESULT STDMETHODCALLTYPE put_AllDayEvent(VARIANT_BOOL v) override { return item_.putBool(kAllDay, v); }
  HRESULT STDMETHODCALLTYPE put_ReminderSet(VARIANT_BOOL v) override { return item_.putBool(kReminderSet, v); }
  HRESULT STDMETHODCALLTYPE put_Sensitivity(LONG v) override { return item_.putLong(kSensitivity, v); }
};

class Task : public ItemObject<ITask, kTaskList> {
 public:
  Task(CEOID oid, const objstore::StoredRecord* stored) : ItemObject(IID_ITask, Kind::Task, oid, nullptr, stored) {}
  HRESULT STDMETHODCALLTYPE get_Subject(BSTR* p) override { return item_.getText(kSubject, p); }
  HRESULT STDMETHODCALLTYPE get_Categories(BSTR* p) override { return item_.getText(kCategories, p); }
  HRESULT STDMETHODCALLTYPE get_DueDate(DATE* p) override { return item_.getDate(kDueDate, p); }
  HRESULT STDMETHODCALLTYPE get_Importance(LONG* p) override {
    return item_.getLong(kImportance, p, olImportanceNormal);
  }
  HRESULT STDMETHODCALLTYPE get_Complete(VARIANT_BOOL* p) override { return item_.getBool(kComplete, p); }
  HRESULT STDMETHODCALLTYPE get_Sensitivity(LONG* p) override { return item_.getLong(kSensitivity, p, olNormal); }
  HRESULT STDMETHODCALLTYPE put_Subject(BSTR v) override { return item_.putText(kSubject, v); }
  HRESULT STDMETHODCALLTYPE put_Categories(BSTR v) override { return item_.putText(kCategories, v); }
  HRESULT STDMETHODCALLTYPE put_DueDate(DATE v) override { return item_.putDate(kDueDate, v); }
  HRESULT STDMETHODCALLTYPE put_Importance(LONG v) override { return item_.putLong(kImportance, v); }
  HRESULT STDMETHODCALLTYPE put_Complete(VARIANT_BOOL v) override { return item_.putBool(kComplete, v); }
  HRESULT STDMETHODCALLTYPE put_Sensitivity(LONG v) override { return item_.putLong(kSensitivity, v); }
};

class Contact : public ItemObject<IContact, kContactList> {
 public:
  Contact(CEOID oid, const objstore::StoredRecord* stored)
      : ItemObject(IID_IContact, Kind::Contact, oid, nullptr, stored) {}
  HRESULT STDMETHODCALLTYPE get_FirstName(BSTR* p) override { return item_.getText(kFirstName, p); }
  HRESULT STDMETHODCALLTYPE get_LastName(BSTR* p) override { return item_.getText(kLastName, p); }
  HRESULT STDMETHODCALLTYPE get_CompanyName(BSTR* p) override { return item_.getText(kCompany, p); }
  HRESULT STDMETHODCALLTYPE get_MobileTelephoneNumber(BSTR* p) override { return item_.getText(kMobile, p); }
  HRESULT STDMETHODCALLTYPE get_HomeTelephoneNumber(BSTR* p) override { return item_.getText(kHomePhone, p); }
  HRESULT STDMETHODCALLTYPE get_Home2TelephoneNumber(BSTR* p) override { return item_.getText(kHome2Phone, p); }
  HRESULT STDMETHODCALLTYPE get_Email1Address(BSTR* p) override { return item_.getText(kEmail1, p); }
  HRESULT STDMETHODCALLTYPE get_Email2Address(BSTR* p) override { return item_.getText(kEmail2, p); }
  HRESULT STDMETHODCALLTYPE get_Email3Address(BSTR* p) override { return item_.getText(kEmail3, p); }
  HRESULT STDMETHODCALLTYPE get_Categories(BSTR* p) override { return item_.getText(kCategories, p); }
  HRESULT STDMETHODCALLTYPE get_Birthday(DATE* p) override { return item_.getDate(kBirthday, p); }
  HRESULT STDMETHODCALLTYPE get_Anniversary(DATE* p) override { return item_.getDate(kAnniversary, p); }
  HRESULT STDMETHODCALLTYPE put_FirstName(BSTR v) override { return item_.putText(kFirstName, v); }
  HRESULT STDMETHODCALLTYPE put_LastName(BSTR v) override { return item_.putText(kLastName, v); }
  HRESULT STDMETHODCALLTYPE put_CompanyName(BSTR v) override { return item_.putText(kCompany, v); }
  HRESULT STDMETHODCALLTYPE put_MobileTelephoneNumber(BSTR v) override { return item_.putText(kMobile, v); }
  HRESULT STDMETHODCALLTYPE put_HomeTelephoneNumber(BSTR v) override { return item_.putText(kHomePhone, v); }
  HRESULT STDMETHODCALLTYPE put_Home2TelephoneNumber(BSTR v) override { return item_.putText(kHome2Phone, v); }
  HRESULT STDMETHODCALLTYPE put_Email1Address(BSTR v) override { return item_.putText(kEmail1, v); }
  HRESULT STDMETHODCALLTYPE put_Email2Address(BSTR v) override { return item_.putText(kEmail2, v); }
  HRESULT STDMETHODCALLTYPE put_Email3Address(BSTR v) override { return item_.putText(kEmail3, v); }
  HRESULT STDMETHODCALLTYPE put_Categories(BSTR v) override { return item_.putText(kCategories, v); }
  HRESULT STDMETHODCALLTYPE put_Birthday(DATE v) override { return item_.putDate(kBirthday, v); }
  HRESULT STDMETHODCALLTYPE put_Anniversary(DATE v) override { return item_.putDate(kAnniversary, v); }
};

}  // namespace

IDispatch* createItem(Kind kind, CEOID oid, const Found* found, const objstore::StoredRecord* stored) {
  switch (kind) {
    case Kind::Appointment: return new Appointment(oid, found, stored);
    case Kind::Task: return new Task(oid, stored);
    case Kind::Contact: return new Contact(oid, stored);
  }
  return nullptr;
}

}  // namespace pim
