// The item store on its own: insertion order, task keys and resort, queries, hit tests, removal.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pim/item_store.h"
#include "pim/task_order.h"

namespace {

std::unique_ptr<AppointmentEntry> appointment(DWORD oid, DATE start, const WCHAR* categories = L"") {
  auto entry = std::make_unique<AppointmentEntry>();
  entry->oid = oid;
  entry->start = start;
  entry->end = start + 1.0 / 24;
  entry->categories.assign(categories);
  return entry;
}

struct TaskFields {
  DWORD oid;
  const WCHAR* subject;
  DATE due;
  LONG importance;
  LONG complete;
  LONG isPrivate;
};

std::unique_ptr<TaskEntry> task(const TaskFields& fields, LONG key = kSortByDueDate,
                                LONG direction = kSortAscending) {
  auto entry = std::make_unique<TaskEntry>();
  entry->oid = fields.oid;
  entry->subject.assign(fields.subject);
  entry->dueDate = fields.due;
  entry->importance = fields.importance;
  entry->complete = fields.complete;
  entry->isPrivate = fields.isPrivate;
  entry->sortKey = key;
  entry->sortDirection = direction;
  return entry;
}

std::unique_ptr<SpecialEventEntry> specialEvent(DWORD contactOid, BYTE kind, LONG daysUntil) {
  auto entry = std::make_unique<SpecialEventEntry>();
  entry->contactOid = contactOid;
  entry->kind = kind;
  entry->daysUntil = daysUntil;
  return entry;
}

template <typename Entry, typename Field>
std::vector<Field> walk(const EntryList<Entry>& list, Field Entry::*field) {
  std::vector<Field> values;
  const Entry* last = nullptr;
  for (Entry* entry = list.head(); entry; entry = entry->next) {
    EXPECT_EQ(entry->prev, last) << "back link broken";
    last = entry;
    values.push_back(entry->*field);
  }
  EXPECT_EQ(static_cast<LONG>(values.size()), list.count());
  return values;
}

std::vector<std::wstring> categoryNames(const EntryList<CategoryEntry>& list) {
  std::vector<std::wstring> names;
  for (CategoryEntry* entry = list.head(); entry; entry = entry->next) names.push_back(entry->name.c_str());
  return names;
}

class ItemStoreTest : public ::testing::Test {
 protected:
  LONG sortDirection = kSortAscending;
  LONG sortKey = kSortByDueDate;
  ItemStore store{sortDirection, sortKey};
};

TEST_F(ItemStoreTest, StartsEmptyWithFiveDaysAndKeepsTheSortReferences) {
  EXPECT_EQ(store.numDays(), 5);
  for (int slot = 0; slot < kMaxDays; ++slot) EXPECT_TRUE(store.dayList(slot).empty());
  EXPECT_EQ(store.tasks().count(), 0);
  sortDirection = kSortDescending;
  sortKey = kSortBySubject;
  EXPECT_EQ(store.taskSortDirection(), kSortDescending);
  EXPECT_EQ(store.taskSortKey(), kSortBySubject);
  store.setNumDays(31);
  EXPECT_EQ(store.numDays(), 30);
  store.setNumDays(-1);
  EXPECT_EQ(store.numDays(), 0);
}

// Keys inserted in order (the oid is the position of insertion) and the order of oids that results.
struct InsertionCase {
  const char* name;
  std::vector<double> keys;
  std::vector<DWORD> expectedOids;
};

TEST_F(ItemStoreTest, InsertionRuleOrdersEqualKeysByArrival) {
  const double nine = 46037 + 9.0 / 24, ten = 46037 + 10.0 / 24;
  const InsertionCase cases[] = {
      {"10:00, 09:00, 10:00", {ten, nine, ten}, {2, 3, 1}},
      {"5 then 5", {5, 5}, {1, 2}},
      {"equal to head goes right after it", {5, 5, 5}, {1, 3, 2}},
      {"smaller than head becomes head", {5, 3}, {2, 1}},
      {"ascending arrivals", {1, 2, 3}, {1, 2, 3}},
      {"descending arrivals", {3, 2, 1}, {3, 2, 1}},
      {"equal inside the list goes in front", {1, 5, 3, 5}, {1, 3, 4, 2}},
  };
  for (const InsertionCase& c : cases) {
    EntryList<AppointmentEntry> list;
    DWORD oid = 1;
    for (double key : c.keys) list.insert(appointment(oid++, key));
    EXPECT_EQ(walk(list, &AppointmentEntry::oid), c.expectedOids) << c.name;
  }
}

// The rule as it reads: walk from the head while the following key is smaller.
void insertByWalking(std::vector<std::pair<double, DWORD>>& list, double key, DWORD oid) {
  if (list.empty() || list.front().first > key) {
    list.insert(list.begin(), {key, oid});
    return;
  }
  size_t reached = 0;
  while (reached + 1 < list.size() && list[reached + 1].first < key) ++reached;
  list.insert(list.begin() + static_cast<long>(reached) + 1, {key, oid});
}

// Insertions with many equal keys, removals anywhere and resorts: the list keeps the order and the ties
// that walking by the rule gives.
TEST_F(ItemStoreTest, InsertionKeepsTheOrderOfTheWalkingRule) {
  unsigned seed = 12345;
  auto next = [&seed](unsigned bound) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % bound;
  };
  EntryList<SpecialEventEntry> list;
  std::vector<std::pair<double, DWORD>> expected;
  DWORD oid = 1;
  for (int step = 0; step < 3000; ++step) {
    const unsigned action = next(10);
    if (action < 7 || expected.empty()) {
      const LONG days = static_cast<LONG>(next(12));
      list.insert(specialEvent(oid, kBirthday, days));
      insertByWalking(expected, days, oid++);
    } else if (action < 9) {
      const size_t victim = next(static_cast<unsigned>(expected.size()));
      SpecialEventEntry* entry = list.head();
      for (size_t i = 0; i < victim; ++i) entry = entry->next;
      list.remove(entry);
      expected.erase(expected.begin() + static_cast<long>(victim));
    } else {
      list.resort();
      std::vector<std::pair<double, DWORD>> scratch;
      for (const auto& entry : expected) insertByWalking(scratch, entry.first, entry.second);
      expected.clear();
      for (const auto& entry : scratch) insertByWalking(expected, entry.first, entry.second);
    }
    std::vector<DWORD> oids;
    for (const auto& entry : expected) oids.push_back(entry.second);
    ASSERT_EQ(walk(list, &SpecialEventEntry::contactOid), oids) << "step " << step;
  }
}

TEST_F(ItemStoreTest, CategoriesAreOrderedByTheirFirstCharacterOnly) {
  const std::vector<std::vector<std::wstring>> readThenListed[] = {
      {{L"Personal", L"Business", L"Projects"}, {L"Business", L"Projects", L"Personal"}},
      {{L"Work", L"Personal", L"Business", L"Holiday"}, {L"Business", L"Holiday", L"Personal", L"Work"}},
      {{L"Pa", L"Pz", L"Pm"}, {L"Pa", L"Pm", L"Pz"}},
  };
  for (const auto& c : readThenListed) {
    EntryList<CategoryEntry> list;
    for (const std::wstring& name : c[0]) {
      auto entry = std::make_unique<CategoryEntry>();
      entry->name.assign(name.c_str());
      list.insert(std::move(entry));
    }
    EXPECT_EQ(categoryNames(list), c[1]);
  }
}

// Five tasks that every key tells apart in some way; oid 5 has no due date.
const TaskFields kTasks[] = {
    {1, L"Beta", 46040.0, 1, 0, 0},
    {2, L"alpha", 46038.5, 2, -1, 0},
    {3, L"Car", 46045.0, 0, 0, 1},
    {4, L"Bank", 46036.0, 2, -1, 1},
    {5, L"Zoo", 0.0, 1, 0, 0},
};

struct ResortCase {
  LONG key;
  LONG direction;
  std::vector<DWORD> expectedOids;
};

// Each row is the order after both passes of the resort, from the list as sorted by due date.
TEST_F(ItemStoreTest, ResortTasksByEveryKeyAndDirection) {
  const ResortCase cases[] = {
      {kSortByDueDate, kSortAscending, {5, 4, 2, 1, 3}},
      {kSortByDueDate, kSortDescending, {3, 1, 2, 4, 5}},
      {kSortByImportance, kSortAscending, {4, 2, 5, 1, 3}},
      {kSortByImportance, kSortDescending, {3, 1, 5, 4, 2}},
      {kSortByComplete, kSortAscending, {4, 2, 5, 1, 3}},
      {kSortByComplete, kSortDescending, {5, 1, 3, 4, 2}},
      {kSortBySensitivity, kSortAscending, {4, 3, 5, 2, 1}},
      {kSortBySensitivity, kSortDescending, {5, 2, 1, 4, 3}},
      {kSortBySubject, kSortAscending, {4, 1, 3, 5, 2}},
      {kSortBySubject, kSortDescending, {2, 5, 3, 4, 1}},
      {17, kSortAscending, {5, 4, 2, 1, 3}},
  };
  for (const ResortCase& c : cases) {
    store.tasks().clear();
    for (const TaskFields& fields : kTasks) store.tasks().insert(task(fields));
    for (TaskEntry* t = store.tasks().head(); t; t = t->next) t->bandTop = t->bandBottom = 40;
    store.resortTasks(c.direction, c.key);
    EXPECT_EQ(walk(store.tasks(), &TaskEntry::oid), c.expectedOids) << "key " << c.key << " dir " << c.direction;
    for (TaskEntry* t = store.tasks().head(); t; t = t->next) {
      EXPECT_EQ(t->sortKey, c.key);
      EXPECT_EQ(t->sortDirection, c.direction);
      EXPECT_EQ(t->bandTop, kEntryNotDrawn);
      EXPECT_EQ(t->bandBottom, kEntryNotDrawn);
    }
  }
}

TEST_F(ItemStoreTest, ResortIsTwoPassesOfTheInsertionRule) {
  // Equal keys: the first pass reverses all but the head, the second pass does it again.
  for (DWORD oid = 1; oid <= 4; ++oid) store.specialEvents().insert(specialEvent(oid, kBirthday, 7));
  EXPECT_EQ(walk(store.specialEvents(), &SpecialEventEntry::contactOid), (std::vector<DWORD>{1, 4, 3, 2}));
  store.resortSpecialEvents();
  EXPECT_EQ(walk(store.specialEvents(), &SpecialEventEntry::contactOid), (std::vector<DWORD>{1, 4, 3, 2}));
  store.specialEvents().head()->daysUntil = 9;
  store.resortSpecialEvents();
  EXPECT_EQ(walk(store.specialEvents(), &SpecialEventEntry::contactOid), (std::vector<DWORD>{4, 3, 2, 1}));
}

TEST_F(ItemStoreTest, HitTestsFindTheFirstEntryWhoseBandHoldsY) {
  store.setNumDays(3);
  store.dayList(0).insert(appointment(10, 1.0))->bandTop = 0;
  store.dayList(0).head()->bandBottom = 19;
  AppointmentEntry* second = store.dayList(1).insert(appointment(11, 2.0));
  second->bandTop = 20;
  second->bandBottom = 39;
  AppointmentEntry* overlapping = store.dayList(2).insert(appointment(12, 3.0));
  overlapping->bandTop = 39;
  overlapping->bandBottom = 60;
  // A slot beyond the window is never searched, even with a band.
  AppointmentEntry* outside = store.dayList(3).insert(appointment(13, 4.0));
  outside->bandTop = 100;
  outside->bandBottom = 120;
  store.dayList(1).insert(appointment(14, 2.5));  // never drawn

  const struct {
    LONG y;
    bool found;
    DWORD oid;
  } rows[] = {{0, true, 10}, {19, true, 10}, {20, true, 11}, {39, true, 11}, {40, true, 12},
              {60, true, 12}, {61, false, 0}, {110, false, 0}, {-1, false, 0}};
  for (const auto& row : rows) {
    DWORD oid = 777;
    EXPECT_EQ(store.hitTestAppointment(row.y, &oid), row.found) << row.y;
    EXPECT_EQ(oid, row.found ? row.oid : 777u) << row.y;
  }

  TaskEntry* t = store.tasks().insert(task({20, L"T", 0.0, 1, 0, 0}));
  t->bandTop = 5;
  t->bandBottom = 9;
  DWORD oid = 777;
  EXPECT_EQ(store.hitTestTask(9, &oid), t);
  EXPECT_EQ(oid, 20u);
  oid = 777;
  EXPECT_EQ(store.hitTestTask(10, &oid), nullptr);
  EXPECT_EQ(oid, 777u);

  SpecialEventEntry* e = store.specialEvents().insert(specialEvent(30, kBirthday, 3));
  store.specialEvents().insert(specialEvent(31, kBirthday, 4));
  e->bandTop = 0;
  e->bandBottom = 0;
  EXPECT_TRUE(store.hitTestSpecialEvent(0, &oid));
  EXPECT_EQ(oid, 30u);
  EXPECT_FALSE(store.hitTestSpecialEvent(1, &oid));

  store.resetAppointmentBands(0);
  store.resetSpecialEventBands();
  EXPECT_FALSE(store.hitTestAppointment(5, &oid));
  EXPECT_FALSE(store.hitTestSpecialEvent(0, &oid));
  EXPECT_EQ(store.dayList(1).head()->bandTop, 20) << "other slots keep their bands";
}

TEST_F(ItemStoreTest, RemoveItemTakesTheEntriesOfOneItem) {
  store.setNumDays(4);
  for (int slot = 0; slot < 3; ++slot) {
    store.dayList(slot).insert(appointment(7, slot + 0.5));
    store.dayList(slot).insert(appointment(8, slot + 0.25));
  }
  store.dayList(1).insert(appointment(7, 1.75));  // a second occurrence on the same day
  store.tasks().insert(task({7, L"same oid as the appointment", 0.0, 1, 0, 0}));
  store.specialEvents().insert(specialEvent(40, kBirthday, 3));
  store.specialEvents().insert(specialEvent(41, kBirthday, 5));
  store.specialEvents().insert(specialEvent(40, kAnniversary, 9));

  EXPECT_TRUE(store.removeItem(7, kAppointmentItem));
  EXPECT_EQ(walk(store.dayList(0), &AppointmentEntry::oid), (std::vector<DWORD>{8}));
  EXPECT_EQ(walk(store.dayList(1), &AppointmentEntry::oid), (std::vector<DWORD>{8, 7}));
  EXPECT_EQ(walk(store.dayList(2), &AppointmentEntry::oid), (std::vector<DWORD>{8}));
  EXPECT_EQ(store.tasks().count(), 1);

  EXPECT_TRUE(store.removeItem(40, kContactItem));
  EXPECT_EQ(walk(store.specialEvents(), &SpecialEventEntry::contactOid), (std::vector<DWORD>{41}));
  EXPECT_TRUE(store.removeItem(41, kContactItem));
  EXPECT_TRUE(store.specialEvents().empty());
  EXPECT_FALSE(store.removeItem(41, kContactItem));

  EXPECT_TRUE(store.removeItem(7, kTaskItem));
  EXPECT_FALSE(store.removeItem(7, kTaskItem));
  EXPECT_FALSE(store.removeItem(8, 4));
  EXPECT_FALSE(store.removeItem(8, 0));
  EXPECT_EQ(store.dayList(0).count(), 1);
}

TEST_F(ItemStoreTest, RemoveItemLooksOnlyInsideTheWindow) {
  store.setNumDays(2);
  store.dayList(2).insert(appointment(9, 3.0));
  EXPECT_FALSE(store.removeItem(9, kAppointmentItem));
  EXPECT_EQ(store.dayList(2).count(), 1);
}

TEST_F(ItemStoreTest, ClearAllKeepsTheCategories) {
  store.dayList(29).insert(appointment(1, 1.0));
  store.tasks().insert(task({2, L"T", 0.0, 1, 0, 0}));
  store.specialEvents().insert(specialEvent(3, kBirthday, 0));
  store.dayCaptions().insert(std::make_unique<DayCaptionEntry>());
  store.categories().insert(std::make_unique<CategoryEntry>());
  store.clearAll();
  EXPECT_TRUE(store.dayList(29).empty());
  EXPECT_TRUE(store.tasks().empty());
  EXPECT_TRUE(store.specialEvents().empty());
  EXPECT_TRUE(store.dayCaptions().empty());
  EXPECT_EQ(store.categories().count(), 1);
}

TEST_F(ItemStoreTest, CategoryFilterIsCaseSensitiveContainment) {
  const struct {
    const WCHAR* categories;
    const WCHAR* filter;
    bool passes;
  } rows[] = {
      {L"", L"All", true},           {L"Work", L"Work", true},       {L"Homework", L"work", true},
      {L"Homework", L"Work", false}, {L"work", L"Work", false},      {L"Personal, Work", L"Work", true},
      {L"", L"Allergies", true},     {L"Sports", L"Ball", false},    {L"", L"Work", false},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(passesCategoryFilter(row.categories, row.filter), row.passes)
        << std::wstring(row.categories).size() << " / " << std::wstring(row.filter).size();
  }
}

TEST_F(ItemStoreTest, DayQueriesApplyTheFilter) {
  store.dayList(0).insert(appointment(1, 1.0, L"Homework"));
  EXPECT_TRUE(store.dayHasVisibleAppointment(0, L"All"));
  EXPECT_TRUE(store.dayHasVisibleAppointment(0, L"work"));
  EXPECT_FALSE(store.dayHasVisibleAppointment(0, L"Work"));
  EXPECT_FALSE(store.dayHasVisibleAppointment(1, L"All"));

  const DATE day = 46037.0;
  store.tasks().insert(task({1, L"a", day + 0.75, 1, 0, 0}));
  store.tasks().insert(task({2, L"b", day + 1.0, 1, 0, 0}));
  store.tasks().insert(task({3, L"c", day, 1, 0, 0}));
  store.tasks().insert(task({4, L"d", 0.0, 1, 0, 0}));
  store.tasks().head()->next->next->next->categories.assign(L"Work");
  EXPECT_EQ(store.countTasksDueOn(46037), 2);
  EXPECT_EQ(store.countTasksDueOn(0), 1);

  std::vector<DWORD> found;
  for (TaskEntry* t = store.findTaskDueOn(day, store.tasks().head(), L"All"); t;
       t = store.findTaskDueOn(day, t->next, L"All")) {
    found.push_back(t->oid);
  }
  EXPECT_EQ(found, (std::vector<DWORD>{3, 1}));
  // Only oid 2 (the fourth in the list) carries Work.
  EXPECT_EQ(walk(store.tasks(), &TaskEntry::oid), (std::vector<DWORD>{4, 3, 1, 2}));
  EXPECT_EQ(store.findTaskDueOn(day, store.tasks().head(), L"Work"), nullptr);
  EXPECT_EQ(store.findTaskDueOn(day + 1, store.tasks().head(), L"Work")->oid, 2u);
  // From a task further down the list; a time of day is no day.
  EXPECT_EQ(store.findTaskDueOn(day, store.tasks().head()->next->next, L"All")->oid, 1u);
  EXPECT_EQ(store.findTaskDueOn(day, store.tasks().head()->next->next->next, L"All"), nullptr);
  EXPECT_EQ(store.findTaskDueOn(day + 0.75, store.tasks().head(), L"All"), nullptr);

  // The queries follow the list as it changes.
  TaskEntry* added = store.tasks().insert(task({5, L"e", day + 0.5, 1, 0, 0}));
  EXPECT_EQ(store.countTasksDueOn(46037), 3);
  EXPECT_EQ(store.findTaskDueOn(day, store.tasks().head()->next->next, L"All")->oid, 5u);
  store.tasks().remove(added);
  store.tasks().remove(store.tasks().head()->next);
  EXPECT_EQ(store.countTasksDueOn(46037), 1);
  EXPECT_EQ(store.findTaskDueOn(day, store.tasks().head(), L"All")->oid, 1u);
}

TEST(BoundedTextTest, KeepsAtMostOneCharacterLessThanItsBuffer) {
  const struct {
    size_t length;
    size_t kept;
  } rows[] = {{0, 0}, {1, 1}, {699, 699}, {700, 699}, {5000, 699}};
  for (const auto& row : rows) {
    std::wstring text(row.length, L'x');
    BoundedText<kSubjectChars> subject(text.c_str());
    EXPECT_EQ(subject.length(), row.kept) << row.length;
    EXPECT_EQ(subject.c_str()[subject.length()], L'\0');
  }
  BoundedText<8> caption(L"Monday");
  caption.prepend(L"Today, ");
  EXPECT_STREQ(caption.c_str(), L"Today, ");
  BoundedText<8> copy = caption;
  caption.assign(nullptr);
  EXPECT_STREQ(caption.c_str(), L"");
  EXPECT_STREQ(copy.c_str(), L"Today, ");
}

TEST(BoundedTextTest, EntriesCostWhatTheirTextsNeed) {
  // A window of 30 busy days must not hold kilobytes of fixed buffers per entry.
  EXPECT_LT(sizeof(AppointmentEntry), 128u);
  EXPECT_LT(sizeof(TaskEntry), 128u);
  EXPECT_LT(sizeof(SpecialEventEntry), 128u);
}

}  // namespace
