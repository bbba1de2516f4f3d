// The object store service: lazily opened store, notifications posted after each durable commit, and the
// idle check that brings in other processes' commits.
#include "objstore/service.h"

#include <algorithm>
#include <tuple>

#include "kernel/handles.h"
#include "user/idle_hooks.h"
#include "winuser.h"

namespace objstore {
namespace {

void pollOpenStore() {
  if (!device::Device::isOpen()) return;
  if (Service* s = device::current().findComponent<Service>()) s->poll();
}

// CloseHandle for the handles of one of the service's tables (open databases, enumerations).
template <auto Table>
bool closeIn(HANDLE handle) {
  if (!device::Device::isOpen() || !(service().*Table).remove(handle)) return false;
  device::accounting().closed(device::Counted::Database);
  return true;
}

[[maybe_unused]] const bool registered = [] {
  // The store opens with the device, so a damaged file stops the boot with its reason and stays untouched.
  device::registerBootCheck([](device::Device& dev, std::string* error) {
    return dev.component<Service>().open(dev.directory(), error);
  });
  user::registerIdleHook(&pollOpenStore);
  device::registerHandleCloser(device::HandleSpace::Database, &closeIn<&Service::databases>);
  device::registerHandleCloser(device::HandleSpace::DatabaseFind, &closeIn<&Service::enumerations>);
  return true;
}();

}  // namespace

const char* const kStoreFile = "objstore.db";

Service& service() { return device::current().component<Service>(); }

Service::~Service() {
  // Notifications nobody freed die with the device (the leak stays visible in the accounting until then).
  for (CENOTIFICATION* n : live_) delete n;
}

bool Service::open(const std::filesystem::path& directory, std::string* error) {
  store_ = Store::open(directory / kStoreFile, error);
  openFailed_ = !store_;
  return store_ != nullptr;
}

Store* Service::store() {
  if (!store_ && !openFailed_) {
    std::string error;
    if (!open(device::current().directory(), &error)) device::eventLog().append("objstore: " + error);
  }
  return store_.get();
}

Store* Service::freshStore() {
  Store* s = store();
  if (s) poll();
  return s;
}

void Service::poll() {
  if (!store_) return;
  notify(store_->refresh());
}

bool Service::commit(std::vector<Change> changes, std::vector<CEOID>* oids, std::string* error) {
  Store* s = store();
  if (!s) {
    *error = "the object store cannot be opened";
    return false;
  }
  std::vector<ChangeEvent> events;
  bool ok = s->apply(std::move(changes), oids, &events, error);
  notify(events);
  return ok;
}

void Service::notify(const std::vector<ChangeEvent>& events) {
  if (events.empty()) return;
  // Handles in the order they were opened, so each change reaches the windows in registration order.
  std::vector<std::tuple<uintptr_t, CEOID, CENOTIFYREQUEST>> targets;
  databases.forEach([&](uintptr_t handle, const OpenDatabase& open) {
    if (open.notifies) targets.emplace_back(handle, open.database, open.request);
  });
  std::sort(targets.begin(), targets.end(), [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
  for (const ChangeEvent& event : events) {
    for (const auto& [handle, database, request] : targets) {
      if (database != event.database) continue;
      auto* n = new CENOTIFICATION{};
      n->dwSize = sizeof(CENOTIFICATION);
      n->dwParam = request.dwParam;
      n->uType = event.kind;
      CREATE_SYSTEMGUID(&n->guid);
      n->oid = event.oid;
      n->oidParent = event.database;
      if (!PostMessageW(request.hwnd, WM_DBNOTIFICATION, 0, reinterpret_cast<LPARAM>(n))) {
        delete n;  // the window is gone: nobody could free it
        continue;
      }
      live_.insert(n);
      device::accounting().opened(device::Counted::Notification);
    }
  }
}

bool Service::freeNotification(CENOTIFICATION* notification) {
  auto it = live_.find(notification);
  if (it == live_.end()) return false;
  live_.erase(it);
  delete notification;
  device::accounting().closed(device::Counted::Notification);
  return true;
}

}  // namespace objstore
