// The item store at an owner's scale: filling its sorted lists as a load does, and the calendar's task queries.
#include <benchmark/benchmark.h>

#include <memory>

#include "pim/item_store.h"

namespace {

constexpr double kToday = 46374.0;  // 18 December 2026

// N birthdays spread over the year, in the order a contacts query hands them over.
void BM_LoadBirthdays(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    LONG direction = 1, key = 0;
    ItemStore store(direction, key);
    for (int i = 0; i < count; ++i) {
      auto event = std::make_unique<SpecialEventEntry>();
      event->contactOid = static_cast<DWORD>(i);
      event->daysUntil = (i * 7919) % 365;
      store.specialEvents().insert(std::move(event));
    }
    benchmark::DoNotOptimize(store.specialEvents().head());
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_LoadBirthdays)->Arg(2500)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The calendar's questions for 30 days over N tasks due within two years: the count, then every task found.
void BM_TasksDueOnThirtyDays(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  LONG direction = 1, key = 0;
  ItemStore store(direction, key);
  for (int i = 0; i < count; ++i) {
    auto task = std::make_unique<TaskEntry>();
    task->oid = static_cast<DWORD>(i);
    task->dueDate = kToday + (i * 7919) % 730;
    store.tasks().insert(std::move(task));
  }
  for (auto _ : state) {
    int found = 0;
    for (int d = 0; d < 30; ++d) {
      found += store.countTasksDueOn(static_cast<LONG>(kToday) + d);
      for (TaskEntry* task = store.findTaskDueOn(kToday + d, store.tasks().head(), L"All"); task;
           task = store.findTaskDueOn(kToday + d, task->next, L"All"))
        ++found;
    }
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_TasksDueOnThirtyDays)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
