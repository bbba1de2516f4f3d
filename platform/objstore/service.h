// The device's object store service: the store file, open database handles, enumerations and notifications.
#pragma once
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "kernel/device.h"
#include "kernel/handle_table.h"
#include "objstore/store.h"
#include "windbase.h"

namespace objstore {

struct OpenDatabase {
  CEOID database = 0;
  bool autoIncrement = false;
  CEOID cursor = 0;  // the next read takes the first record with an identifier at or above this
  bool notifies = false;
  CENOTIFYREQUEST request{};
};

struct DatabaseEnumeration {
  std::vector<CEOID> oids;
  size_t next = 0;
};

class Service : public device::Component {
 public:
  ~Service() override;

  // Opens DIR/objstore.db (laying it out when new); false with the reason when it is damaged.
  bool open(const std::filesystem::path& directory, std::string* error);
  // The store of the device, opened at boot; nullptr when it cannot be opened.
  Store* store();
  // The store with what other processes committed taken in (and announced) first.
  Store* freshStore();
  // Takes in other processes' commits and notifies their changes.
  void poll();
  // Commits a batch and then notifies every handle registered on the databases it changed.
  bool commit(std::vector<Change> changes, std::vector<CEOID>* oids, std::string* error);

  device::HandleTable<OpenDatabase> databases{device::HandleSpace::Database};
  device::HandleTable<DatabaseEnumeration> enumerations{device::HandleSpace::DatabaseFind};

  bool freeNotification(CENOTIFICATION* notification);

 private:
  void notify(const std::vector<ChangeEvent>& events);

  std::unique_ptr<Store> store_;
  bool openFailed_ = false;
  std::unordered_set<CENOTIFICATION*> live_;
};

Service& service();
extern const char* const kStoreFile;

}  // namespace objstore
