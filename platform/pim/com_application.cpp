// The application object, its default folders and their item collections with Find, Restrict and recurrences.
#include "objstore/service.h"
#include "pim/com_objects.h"

namespace pim {
namespace {

class Collection : public ComObject<IPOutlookItemCollection> {
  static constexpr size_t kPrefetchedBytes = 256;  // of each record ahead: an appointment's or contact's usual size

 public:
  Collection(Kind kind, std::vector<std::shared_ptr<Restriction>> restrictions)
      : ComObject(IID_IPOutlookItemCollection), kind_(kind), restrictions_(std::move(restrictions)) {}
  ~Collection() override { recycle(std::move(found_)); }

  HRESULT STDMETHODCALLTYPE Add(IDispatch** out) override {
    return device::guardedResult([&] {
      if (!out) return E_POINTER;
      *out = createItem(kind_, 0, nullptr);
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE get_Count(int* out) override {
    return device::guardedResult([&] {
      if (!out) return E_POINTER;
      *out = int(members().size());
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE Item(int index, IDispatch** out) override {
    return device::guardedResult([&] {
      if (!out) return E_POINTER;
      *out = nullptr;
      const auto& all = members();
      if (index < 1 || size_t(index) > all.size()) return E_INVALIDARG;
      const Found& found = all[size_t(index) - 1];
      *out = createItem(kind_, found.oid, &found, found.stored);
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE Find(BSTR restriction, IDispatch** out) override {
    return device::guardedResult([&] {
      if (!out) return E_POINTER;
      *out = nullptr;
      std::string error;
      auto parsed = Restriction::parse(kind_, textOf(restriction), &error);
      if (!parsed) return E_INVALIDARG;
      auto found = std::make_shared<Restriction>(std::move(*parsed));
      std::vector<std::shared_ptr<Restriction>> all = restrictions_;
      all.insert(all.begin(), found);
      recycle(std::move(found_));
      found_ = run(all);
      foundGeneration_ = generation();
      foundLast_ = objstore::lastGeneration();
      next_ = 0;
      return FindNext(out);
    });
  }
  HRESULT STDMETHODCALLTYPE FindNext(IDispatch** out) override {
    return device::guardedResult([&] {
      if (!out) return E_POINTER;
      *out = nullptr;
      if (next_ < found_.size()) {
        // The record the query saw, unless the database changed since (then looked up again). While no
        // database of the process changed, it did not either.
        const bool current = objstore::lastGeneration() == foundLast_ || generation() == foundGeneration_;
        // A pass over a folder touches every record once: those a few items ahead are brought into the cache
        // while this one is made, each step needing the one before it there (the entry, then the first lines of
        // its bytes, where the fields a pass reads lie). Written here, not in a function of its own: GCC takes a
        // function that only prefetches for one without effect and drops the call.
        if (current && next_ + 8 < found_.size()) __builtin_prefetch(found_[next_ + 8].stored);
        if (current && next_ + 4 < found_.size())
          if (const objstore::StoredRecord* ahead = found_[next_ + 4].stored; ahead && ahead->data()) {
            const uint8_t* bytes = ahead->data() - objstore::kIndexBytes;  // the record's index, then its bytes
            const size_t reach = std::min<size_t>(objstore::kIndexBytes + ahead->encodedSize(), kPrefetchedBytes);
            for (size_t at = 0; at < reach; at += 64) __builtin_prefetch(bytes + at);
          }
        const Found& found = found_[next_];
        *out = createItem(kind_, found.oid, &found, current ? found.stored : nullptr);
        ++next_;
      }
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE Restrict(BSTR restriction, IPOutlookItemCollection** out) override {
    return device::guardedResult([&] {
      if (!out) return E_POINTER;
      *out = nullptr;
      std::string error;
      auto parsed = Restriction::parse(kind_, textOf(restriction), &error);
      if (!parsed) return E_INVALIDARG;
      auto all = restrictions_;
      all.insert(all.begin(), std::make_shared<Restriction>(std::move(*parsed)));
      auto* narrowed = new Collection(kind_, std::move(all));
      narrowed->includeRecurrences_ = includeRecurrences_;
      *out = narrowed;
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE put_IncludeRecurrences(VARIANT_BOOL include) override {
    return device::guardedResult([&] {
      includeRecurrences_ = include != VARIANT_FALSE;
      members_.reset();
      return S_OK;
    });
  }

 private:
  std::vector<Found> run(const std::vector<std::shared_ptr<Restriction>>& restrictions) const {
    std::vector<Found> out = query(kind_, restrictions.empty() ? nullptr : restrictions.front().get(),
                                   includeRecurrences_ && kind_ == Kind::Appointment);
    if (restrictions.size() < 2) return out;
    std::vector<Found> kept;
    for (const Found& f : out) {
      Candidate c{f.stored, f.oid, f.isRecurring, std::nullopt, std::nullopt};
      if (f.isOccurrence) {
        c.start = f.start;
        c.end = f.end;
      }
      bool all = true;
      for (size_t i = 1; i < restrictions.size() && all; ++i)
        all = restrictions[i]->holdsForEvery() || restrictions[i]->matches(c);
      if (all) kept.push_back(f);
    }
    recycle(std::move(out));
    return kept;
  }
  // The members as of the database's last change: a collection follows the store like the device's does.
  const std::vector<Found>& members() {
    const objstore::Database* db = itemDatabase(kind_);
    uint64_t generation = db ? db->generation : 0;
    if (!members_ || generation != membersGeneration_) {
      members_ = run(restrictions_);
      membersGeneration_ = generation;
    }
    return *members_;
  }
  // The item database's generation as this process last took it in (no look for others' commits).
  uint64_t generation() {
    objstore::Store* store = objstore::service().store();
    const objstore::Database* db = store ? store->database(database_) : nullptr;
    if (!db && store && (db = store->findDatabase(databaseName(kind_)))) database_ = db->oid;
    return db ? db->generation : ~uint64_t(0);
  }

  Kind kind_;
  std::vector<std::shared_ptr<Restriction>> restrictions_;
  bool includeRecurrences_ = false;
  std::optional<std::vector<Found>> members_;
  uint64_t membersGeneration_ = 0;
  std::vector<Found> found_;
  uint64_t foundGeneration_ = 0;
  uint64_t foundLast_ = 0;  // the last generation of the process at the Find
  CEOID database_ = 0;  // the item database, once found by name
  size_t next_ = 0;
};

class Folder : public ComObject<IFolder> {
 public:
  explicit Folder(Kind kind) : ComObject(IID_IFolder), kind_(kind) {}
  HRESULT STDMETHODCALLTYPE get_Items(IPOutlookItemCollection** out) override {
    return device::guardedResult([&] {
      if (!out) return E_POINTER;
      *out = new Collection(kind_, {});
      return S_OK;
    });
  }

 private:
  Kind kind_;
};

// The kind VALUE names among one enumeration's constants for appointments, tasks and contacts.
std::optional<Kind> kindNamed(int value, int appointment, int task, int contact) {
  if (value == appointment) return Kind::Appointment;
  if (value == task) return Kind::Task;
  if (value == contact) return Kind::Contact;
  return std::nullopt;
}

class Application : public ComObject<IPOutlookApp> {
 public:
  Application() : ComObject(IID_IPOutlookApp) {}
  HRESULT STDMETHODCALLTYPE Logon(LONG) override {
    return device::guardedResult([&] {
      if (!openStore()) return E_FAIL;
      loggedOn_ = true;
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE Logoff() override {
    return device::guardedResult([&] {
      if (!loggedOn_) return E_FAIL;
      loggedOn_ = false;
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE GetDefaultFolder(int folder, IFolder** out) override {
    return device::guardedResult([&] {
      if (HRESULT allowed = lookupAllowed(out); FAILED(allowed)) return allowed;
      std::optional<Kind> kind = kindNamed(folder, olFolderCalendar, olFolderTasks, olFolderContacts);
      if (!kind) return E_INVALIDARG;
      *out = new Folder(*kind);
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE CreateItem(int item, IDispatch** out) override {
    return device::guardedResult([&] {
      if (HRESULT allowed = lookupAllowed(out); FAILED(allowed)) return allowed;
      std::optional<Kind> kind = kindNamed(item, olAppointmentItem, olTaskItem, olContactItem);
      if (!kind) return E_INVALIDARG;
      *out = createItem(*kind, 0, nullptr);
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE GetItemFromOid(LONG oid, IDispatch** out) override {
    return device::guardedResult([&] {
      if (HRESULT allowed = lookupAllowed(out); FAILED(allowed)) return allowed;
      for (Kind kind : {Kind::Appointment, Kind::Task, Kind::Contact}) {
        const objstore::Database* db = itemDatabase(kind);
        if (db && db->records.count(CEOID(oid))) {
          *out = createItem(kind, CEOID(oid), nullptr);
          return S_OK;
        }
      }
      return E_INVALIDARG;
    });
  }

 private:
  // What every lookup checks first: an out pointer (cleared here) and a session.
  template <class T>
  HRESULT lookupAllowed(T** out) const {
    if (!out) return E_POINTER;
    *out = nullptr;
    return loggedOn_ ? S_OK : E_FAIL;
  }

  bool loggedOn_ = false;
};

}  // namespace

IUnknown* createApplication() { return new Application(); }

}  // namespace pim
