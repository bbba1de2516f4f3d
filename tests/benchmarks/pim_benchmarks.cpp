// Day queries over a large calendar: the store's index and the object model's Find/FindNext, as the plug-in loads.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "kernel/device.h"
#include "objstore/service.h"
#include "pim/ole_date.h"
#include "pim/query.h"
#include "pim/restriction.h"
#include "pim/schema.h"
#include "pimstore.h"

namespace {

constexpr int kDays = 2000;                                           // the calendar spans about five years
constexpr wchar_t kDayRestriction[] = L"[Start] <= 1/15/2026 AND [End] >= 1/15/2026";
const double kFirstDay = pim::makeDate({2023, 1, 1});

// A fresh device in a temporary directory holding APPOINTMENTS single appointments spread evenly over kDays and
// SERIES series of RULE (weekly unless given) beginning in the week from SERIES_FROM, written in one commit.
class Calendar {
 public:
  Calendar(int appointments, int series, const wchar_t* rule = L"FREQ=WEEKLY", double seriesFrom = kFirstDay) {
    char pattern[] = "/tmp/norvane-bench-XXXXXX";
    directory_ = mkdtemp(pattern);
    std::ofstream(directory_ / "device.conf") << "screen=240x320\ndpi=96\nlocale=en-US\ntimezone=UTC\n";
    device::OpenOptions options;
    options.clock = device::Clock::Mode::Manual;
    std::string error;
    device::Device* dev = device::Device::open(directory_, options, &error);
    if (!dev) std::abort();
    SYSTEMTIME now{};
    now.wYear = 2026;
    now.wMonth = 1;
    now.wDay = 15;
    now.wHour = 10;
    dev->clock().setLocal(now);
    database_ = pim::itemDatabase(pim::Kind::Appointment)->oid;
    std::vector<objstore::Change> changes;
    for (int i = 0; i < appointments; ++i) {
      double start = kFirstDay + double(i % kDays) + (8 + i / kDays % 10) / 24.0;
      changes.push_back(appointment(L"Meeting " + std::to_wstring(i), start, start + 1.0 / 24));
    }
    for (int i = 0; i < series; ++i) {
      double start = seriesFrom + double(i % 7) + 12 / 24.0;
      objstore::Change weekly = appointment(L"Series " + std::to_wstring(i), start, start + 0.5 / 24);
      weekly.properties.push_back(objstore::textProperty(pim::kRecurrenceRule, rule));
      changes.push_back(std::move(weekly));
    }
    std::vector<CEOID> oids;
    if (!objstore::service().commit(changes, &oids, &error)) std::abort();
    first_ = oids.front();
  }
  ~Calendar() {
    device::Device::close();
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }

  // Moves one appointment by a minute, as an edit on the device would.
  void touch() {
    static int minutes = 0;
    objstore::Change change;
    change.database = database_;
    change.record = first_;
    double start = kFirstDay + 8 / 24.0 + (++minutes % 30) / 1440.0;
    change.properties = {objstore::realProperty(pim::kStart, start), objstore::realProperty(pim::kEnd, start + 1.0 / 24)};
    std::vector<CEOID> oids;
    std::string error;
    if (!objstore::service().commit({change}, &oids, &error)) std::abort();
  }

 private:
  objstore::Change appointment(const std::wstring& subject, double start, double end) {
    objstore::Change change;
    change.database = database_;
    change.properties = {objstore::textProperty(pim::kSubject, subject), objstore::realProperty(pim::kStart, start),
                         objstore::realProperty(pim::kEnd, end)};
    return change;
  }

  std::filesystem::path directory_;
  CEOID database_ = 0;
  CEOID first_ = 0;
};

pim::Restriction dayRestriction() {
  std::string error;
  auto parsed = pim::Restriction::parse(pim::Kind::Appointment, kDayRestriction, &error);
  if (!parsed) std::abort();
  return std::move(*parsed);
}

// One day's appointments straight from the query engine (the index already built).
void BM_DayQuery(benchmark::State& state) {
  Calendar calendar(int(state.range(0)), int(state.range(1)));
  pim::Restriction restriction = dayRestriction();
  size_t found = pim::query(pim::Kind::Appointment, &restriction, true).size();
  for (auto _ : state) benchmark::DoNotOptimize(pim::query(pim::Kind::Appointment, &restriction, true));
  state.counters["found"] = double(found);
}

// The same day through the object model as the plug-in asks for it: Find, then FindNext until none, each item
// read and released.
void BM_DayFindFindNext(benchmark::State& state) {
  Calendar calendar(int(state.range(0)), int(state.range(1)));
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  IPOutlookApp* app = nullptr;
  CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp, reinterpret_cast<void**>(&app));
  app->Logon(0);
  IFolder* folder = nullptr;
  app->GetDefaultFolder(olFolderCalendar, &folder);
  size_t found = 0;
  for (auto _ : state) {
    IPOutlookItemCollection* items = nullptr;
    folder->get_Items(&items);
    items->put_IncludeRecurrences(VARIANT_TRUE);
    IDispatch* item = nullptr;
    found = 0;
    for (items->Find(const_cast<BSTR>(kDayRestriction), &item); item; items->FindNext(&item)) {
      DATE start;
      static_cast<IAppointment*>(item)->get_Start(&start);
      benchmark::DoNotOptimize(start);
      item->Release();
      ++found;
    }
    items->Release();
  }
  folder->Release();
  app->Logoff();
  app->Release();
  CoUninitialize();
  state.counters["found"] = double(found);
}

// The first day query after an appointment changed (the commit itself is not timed).
void BM_DayQueryAfterChange(benchmark::State& state) {
  Calendar calendar(int(state.range(0)), int(state.range(1)));
  pim::Restriction restriction = dayRestriction();
  for (auto _ : state) {
    state.PauseTiming();
    calendar.touch();
    state.ResumeTiming();
    benchmark::DoNotOptimize(pim::query(pim::Kind::Appointment, &restriction, true));
  }
}

// Appointments {2,000, 20,000, 200,000} without series, and 20,000 with 20 weekly series.
void sizes(benchmark::internal::Benchmark* b) {
  b->Args({2000, 0})->Args({20000, 0})->Args({200000, 0})->Args({20000, 20})->Unit(benchmark::kMicrosecond);
}

// One day of 2026 with series that began in 1990: the expansion starts at the day, not at 1990, whether the
// rule is open or counts its occurrences.
void BM_DayQueryOfOldSeries(benchmark::State& state) {
  Calendar calendar(0, int(state.range(0)), state.range(1) ? L"FREQ=DAILY;COUNT=20000" : L"FREQ=DAILY",
                    pim::makeDate({1990, 1, 1}));
  pim::Restriction restriction = dayRestriction();
  size_t found = pim::query(pim::Kind::Appointment, &restriction, true).size();
  for (auto _ : state) benchmark::DoNotOptimize(pim::query(pim::Kind::Appointment, &restriction, true));
  state.counters["found"] = double(found);
}

BENCHMARK(BM_DayQuery)->Apply(sizes);
BENCHMARK(BM_DayQueryOfOldSeries)->Args({20, 0})->Args({20, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DayFindFindNext)->Apply(sizes);
BENCHMARK(BM_DayQueryAfterChange)->Args({2000, 0})->Args({20000, 0})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
