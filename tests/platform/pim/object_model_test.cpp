// The object model as the programs use it: connection, folders, Find/FindNext, item reads and writes, counts.
#include <gtest/gtest.h>

#include "../objstore/notification_recorder.h"
#include "../objstore/objstore_test_support.h"
#include "gdi/gdi_state.h"
#include "kernel/wide_text.h"
#include "pim/com_objects.h"
#include "pim_fixture.h"
#include "pimstore.h"
#include "user/input.h"

using namespace pim_tests;

namespace {

// Releases a COM pointer at the end of a scope.
template <class T>
struct Ref {
  // Holds one reference that a COM call handed over; it does no AddRef, so the single Release in
  // the destructor balances that call.
  T* p = nullptr;
  ~Ref() {
    if (p) p->Release();
  }
  // For output parameters. A pointer already held would be overwritten without a Release, so call
  // this on an empty Ref.
  T** out() { return &p; }
  T* operator->() const { return p; }
  explicit operator bool() const { return p != nullptr; }
};

// Trades the IDispatch reference for a typed one: QueryInterface adds its own reference, then the
// caller's is released. The raw pointer must not be used afterwards. A null item or an interface
// the item lacks gives an empty Ref, which the tests check before use.
template <class T>
Ref<T> as(IDispatch* item, const IID& iid) {
  Ref<T> typed;
  if (item) {
    item->QueryInterface(iid, reinterpret_cast<void**>(typed.out()));
    item->Release();
  }
  return typed;
}

// Copies a BSTR and frees it, so each string a getter returns may be passed here once. Null reads
// as empty. The copy ends at the first NUL, so a test that cares about the BSTR's real length must
// measure it beforehand.
std::wstring take(BSTR text) {
  std::wstring copy = text ? text : L"";
  SysFreeString(text);
  return copy;
}

class ObjectModelTest : public PimTest {
 protected:
  void SetUp() override {
    PimTest::SetUp();
    // S_FALSE, the answer when COM is already initialized on the thread, is also a success, hence
    // the check for a non-negative result rather than for S_OK.
    ASSERT_GE(CoInitializeEx(nullptr, COINIT_MULTITHREADED), 0);
    ASSERT_EQ(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp,
                               reinterpret_cast<void**>(app.out())),
              S_OK);
    ASSERT_EQ(app->Logon(0), S_OK);
  }
  void TearDown() override {
    // The connection must go before CoUninitialize and before the base fixture takes the device
    // down. Clearing p keeps the destructor of the member, which runs after TearDown, from
    // releasing it a second time. The test for null covers a SetUp that failed before the object
    // was made.
    if (app) {
      app->Logoff();
      app->Release();
      app.p = nullptr;
    }
    CoUninitialize();
    PimTest::TearDown();
  }
  // Opens a default folder and returns its collection. The folder's own reference ends with this
  // function, so the collection has to work without the caller holding the folder. EXPECT is used
  // because ASSERT cannot stand in a function that returns a value.
  Ref<IPOutlookItemCollection> items(int folder) {
    Ref<IFolder> f;
    EXPECT_EQ(app->GetDefaultFolder(folder, f.out()), S_OK);
    Ref<IPOutlookItemCollection> c;
    EXPECT_EQ(f->get_Items(c.out()), S_OK);
    return c;
  }
  Ref<IPOutlookApp> app;
};

TEST_F(ObjectModelTest, FindAndFindNextYieldOccurrencesWithTheirOwnTimes) {
  CEOID series = appointment(L"Standup", "2026-01-14 09:00", "2026-01-14 09:15",
                             {objstore::textProperty(pim::kRecurrenceRule, L"FREQ=DAILY"),
                              objstore::textProperty(pim::kLocation, L"Room 1"),
                              objstore::textProperty(pim::kCategories, L"Work"),
                              objstore::numberProperty(pim::kSensitivity, olPrivate),
                              objstore::numberProperty(pim::kReminderSet, 1)});
  auto calendar = items(olFolderCalendar);
  ASSERT_EQ(calendar->put_IncludeRecurrences(VARIANT_TRUE), S_OK);
  IDispatch* found = nullptr;
  // A bare date as the upper bound of Start takes in that whole day: the occurrence of January 16
  // at 09:00 matches. The one of January 14 ends at 09:15 that day, before January 15, and stays
  // out.
  BSTR restriction = SysAllocString(L"[Start] <= 1/16/2026 AND [End] >= 1/15/2026");
  ASSERT_EQ(calendar->Find(restriction, &found), S_OK);
  SysFreeString(restriction);
  std::vector<DATE> starts;
  while (found) {
    // The typed Ref lives for one round of the loop, so each occurrence is released before the
    // next one is fetched.
    auto appt = as<IAppointment>(found, IID_IAppointment);
    ASSERT_TRUE(appt);
    DATE start, end;
    VARIANT_BOOL recurring, reminder, allDay;
    LONG oid, sensitivity;
    appt->get_Start(&start);
    appt->get_End(&end);
    appt->get_IsRecurring(&recurring);
    appt->get_ReminderSet(&reminder);
    appt->get_AllDayEvent(&allDay);
    appt->get_Oid(&oid);
    appt->get_Sensitivity(&sensitivity);
    BSTR text;
    appt->get_Subject(&text);
    EXPECT_EQ(take(text), L"Standup");
    appt->get_Location(&text);
    EXPECT_EQ(take(text), L"Room 1");
    appt->get_Categories(&text);
    EXPECT_EQ(take(text), L"Work");
    // A DATE counts in days and a day has 1440 minutes, so a quarter of an hour is 15/1440. The
    // tolerance allows for rounding in the fractions.
    EXPECT_NEAR(end - start, 15.0 / 1440, 1e-9);
    EXPECT_TRUE(recurring);
    EXPECT_TRUE(reminder);
    EXPECT_FALSE(allDay);
    // An occurrence has no id of its own; it reports the id of its series.
    EXPECT_EQ(CEOID(oid), series);
    EXPECT_EQ(sensitivity, olPrivate);
    starts.push_back(start);
    // The old pointer was given up in as(). FindNext answers S_OK even when nothing is left, so
    // the null pointer is what ends the loop.
    found = nullptr;
    ASSERT_EQ(calendar->FindNext(&found), S_OK);
  }
  EXPECT_EQ(starts, (std::vector<DATE>{at("2026-01-15 09:00"), at("2026-01-16 09:00")}));
}

// An item keeps the record as it was when the item was made; FindNext makes its item from the record as it is.
TEST_F(ObjectModelTest, ItemsHoldTheirRecordAsMadeAndFindNextTakesLaterChanges) {
  CEOID ann = contact(L"Ann", {objstore::textProperty(pim::kCompany, L"Acme")});
  CEOID bob = contact(L"Bob");
  CEOID cid = contact(L"Cid");
  auto contacts = items(olFolderContacts);
  IDispatch* found = nullptr;
  // True for any id, so all three contacts match, and the search is fixed before the store is
  // changed below.
  ASSERT_EQ(contacts->Find(const_cast<BSTR>(L"[Oid] <> 0 OR [Oid] = 0"), &found), S_OK);
  auto first = as<IContact>(found, IID_IContact);
  ASSERT_TRUE(first);
  std::string error;
  // These writes go straight to the store, past the collection and the item already handed out.
  ASSERT_TRUE(pim::saveItem(pim::Kind::Contact, ann, {objstore::textProperty(pim::kFirstName, L"Amy")}, {}, &error));
  ASSERT_TRUE(pim::saveItem(pim::Kind::Contact, bob, {objstore::textProperty(pim::kFirstName, L"Bea")}, {}, &error));
  ASSERT_TRUE(pim::deleteItem(pim::Kind::Contact, cid, &error));
  // The text starts as null, so a getter that left it unset would read as empty instead of freeing
  // a stray pointer.
  auto name = [](IContact* c) {
    BSTR text = nullptr;
    c->get_FirstName(&text);
    return take(text);
  };
  // The store says Amy by now, but this item was made before that save.
  EXPECT_EQ(name(first.p), L"Ann");
  // A change of the item's own reads back with the fields it did not change.
  ASSERT_EQ(first->put_FirstName(const_cast<BSTR>(L"Anna")), S_OK);
  BSTR company = nullptr;
  first->get_CompanyName(&company);
  EXPECT_EQ(take(company), L"Acme");
  EXPECT_EQ(name(first.p), L"Anna");

  ASSERT_EQ(contacts->FindNext(&found), S_OK);
  auto second = as<IContact>(found, IID_IContact);
  ASSERT_TRUE(second);
  // Bob was matched under his old name, but his item is made only now and so carries the new one.
  EXPECT_EQ(name(second.p), L"Bea");
  ASSERT_EQ(contacts->FindNext(&found), S_OK);
  auto gone = as<IContact>(found, IID_IContact);
  ASSERT_TRUE(gone);  // found before its deletion: an item without fields
  LONG oid = 0;
  gone->get_Oid(&oid);
  EXPECT_EQ(CEOID(oid), cid);
  EXPECT_EQ(name(gone.p), L"");
  // Reading an item's fields leaves its record compact in the store (a search reads every contact).
  EXPECT_FALSE(pim::openStore()->storedRecord(bob)->isDecoded());
}

// Fields read alike wherever they lie in the record: early, late, past more properties than a record's index
// holds, or past 64 KB of text.
TEST_F(ObjectModelTest, FieldsReadBackWhereverTheyLieInALongRecord) {
  // The 40 fillers are the case of a full index. The 70000 characters exceed 65536 bytes even at
  // one byte each, so the fields after them lie past any 16-bit offset.
  const struct {
    int fillers;
    size_t longText;  // characters of a text before the fields
  } cases[] = {{0, 0}, {5, 0}, {40, 0}, {1, 70000}};
  for (const auto& [fillers, longText] : cases) {
    objstore::Record before, after;
    // Each filler gets its own property id, from 0x5000 up to 0x5027 for 40 of them, so none
    // replaces another.
    for (int i = 0; i < fillers; ++i) before.push_back(objstore::numberProperty(pim::prop(0x5000 + i, CEVT_I4), i));
    if (longText) before.push_back(objstore::textProperty(pim::kNotes, std::wstring(longText, L'n')));
    objstore::Record contactRecord = before;
    contactRecord.push_back(objstore::textProperty(pim::kMobile, L"555-0101"));
    contactRecord.push_back(objstore::textProperty(pim::kLastName, L"Smith"));
    contactRecord.push_back(objstore::textProperty(pim::kEmail1, L"js@example.com"));
    CEOID john = contact(L"John", contactRecord);
    objstore::Record taskRecord = before;
    taskRecord.push_back(objstore::numberProperty(pim::kImportance, olImportanceHigh));
    CEOID chore = task(L"Chore", taskRecord);

    auto contacts = items(olFolderContacts);
    IDispatch* found = nullptr;
    ASSERT_EQ(contacts->Find(const_cast<BSTR>(L"[Oid] <> 0"), &found), S_OK);
    auto c = as<IContact>(found, IID_IContact);
    ASSERT_TRUE(c);
    BSTR first = nullptr, last = nullptr, mobile = nullptr, company = nullptr, email = nullptr;
    // The fields are read in another order than they were appended (mobile, last name, e-mail), so
    // a lookup that only moves forward through the record would miss some. The company was never
    // set, which tests a search that runs through the record and finds nothing.
    c->get_LastName(&last);
    c->get_FirstName(&first);
    c->get_CompanyName(&company);
    c->get_MobileTelephoneNumber(&mobile);
    c->get_Email1Address(&email);
    EXPECT_EQ(take(first), L"John") << fillers;
    EXPECT_EQ(take(last), L"Smith") << fillers;
    EXPECT_EQ(take(mobile), L"555-0101") << fillers;
    EXPECT_EQ(take(company), L"") << fillers;
    EXPECT_EQ(take(email), L"js@example.com") << fillers;

    auto tasks = items(olFolderTasks);
    found = nullptr;
    ASSERT_EQ(tasks->Find(const_cast<BSTR>(L"[Oid] <> 0"), &found), S_OK);
    auto t = as<ITask>(found, IID_ITask);
    ASSERT_TRUE(t);
    LONG importance = 0;
    BSTR subject = nullptr, categories = nullptr;
    t->get_Importance(&importance);
    t->get_Categories(&categories);
    t->get_Subject(&subject);
    EXPECT_EQ(importance, olImportanceHigh) << fillers;
    EXPECT_EQ(take(categories), L"") << fillers;
    EXPECT_EQ(take(subject), L"Chore") << fillers;

    std::string error;
    // The next round's Find takes the first match of any id, so this round's records must be gone
    // by then.
    ASSERT_TRUE(pim::deleteItem(pim::Kind::Contact, john, &error)) << error;
    ASSERT_TRUE(pim::deleteItem(pim::Kind::Task, chore, &error)) << error;
  }
}

// Saves a task with an empty subject and no further fields, then reads getters whose properties
// were not given.
TEST_F(ObjectModelTest, UnsetValuesReadAsPocketOutlookDefaults) {
  task(L"");
  auto tasks = items(olFolderTasks);
  IDispatch* found = nullptr;
  ASSERT_EQ(tasks->Find(const_cast<BSTR>(L"[Oid] <> 1 OR [Oid] = 1"), &found), S_OK);
  auto t = as<ITask>(found, IID_ITask);
  ASSERT_TRUE(t);
  DATE due;
  LONG importance;
  VARIANT_BOOL complete;
  BSTR subject;
  t->get_DueDate(&due);
  t->get_Importance(&importance);
  t->get_Complete(&complete);
  t->get_Subject(&subject);
  // A DATE counts days from December 30, 1899, so 949998 is January 1, 4501: a task without a due
  // date reads as due on that day, not as zero.
  EXPECT_EQ(due, 949998.0);
  EXPECT_EQ(importance, olImportanceNormal);
  EXPECT_FALSE(complete);
  EXPECT_EQ(take(subject), L"");
}

// Stores one task per text and reads them back in the order of creation, so the position in the
// array pairs each item with its expected subject. The texts with a NUL inside are built with an
// explicit length, because a plain literal would already be cut at the NUL.
TEST_F(ObjectModelTest, TextsReadBackAsStoredUpToAnEmbeddedNul) {
  const std::wstring subjects[] = {L"Gym", L"Dentist appointment", L"Caf\u00e9 with Ann", L"Lunch at the Caf\u00e9",
                                   L"\u65e5\u672c", std::wstring(L"Before\0after", 12), std::wstring(300, L'x'),
                                   // Around the widening's eight-byte steps: whole steps, a tail, a NUL in the tail.
                                   L"Exactly8", L"Nine char", L"Sixteen chars ok", std::wstring(L"Appointment\0x", 13),
                                   // Short texts widened in two words of four or eight bytes, and just past them.
                                   L"Anna", L"Clara 7", L"Caf\u00e9", std::wstring(L"ab\0d", 4),
                                   std::wstring(L"Sixteen\0chars ok", 16), L"Seventeen chars!!"};
  for (const std::wstring& subject : subjects) task(subject);
  auto tasks = items(olFolderTasks);
  IDispatch* found = nullptr;
  ASSERT_EQ(tasks->Find(const_cast<BSTR>(L"[Oid] <> 0"), &found), S_OK);
  for (const std::wstring& subject : subjects) {
    auto t = as<ITask>(found, IID_ITask);
    ASSERT_TRUE(t);
    BSTR text = nullptr;
    ASSERT_EQ(t->get_Subject(&text), S_OK);
    // Without a NUL, find returns npos and the whole subject is expected; "Before\0after" has 12
    // characters and reads back as the 6 of "Before".
    const std::wstring expected = subject.substr(0, subject.find(L'\0'));
    // Must come before take(), which frees the string and would itself hide any characters after a
    // NUL.
    EXPECT_EQ(SysStringLen(text), expected.size());
    EXPECT_EQ(take(text), expected);
    // The last FindNext leaves this null, which the check after the loop uses to show that there
    // are no more tasks than subjects.
    found = nullptr;
    tasks->FindNext(&found);
  }
  EXPECT_EQ(found, nullptr);
}

TEST_F(ObjectModelTest, SaveAndDeleteWriteThroughTheStoreAndNotify) {
  HWND window = objstore_tests::createRecordingWindow();
  // The list is shared by the recording windows, so entries from earlier work are dropped first.
  objstore_tests::receivedNotifications().clear();
  // The 2 comes back in each notification below and ties it to this request. The database has to
  // be open with the request before the first Save, or the creation would go unreported.
  CENOTIFYREQUEST request = objstore_tests::notifyRequest(window, 2);
  HANDLE watch = objstore_tests::openByName(L"Tasks Database", &request);

  IDispatch* created = nullptr;
  ASSERT_EQ(app->CreateItem(olTaskItem, &created), S_OK);
  auto t = as<ITask>(created, IID_ITask);
  t->put_Subject(const_cast<BSTR>(L"Call Bob"));
  t->put_Importance(olImportanceHigh);
  t->put_DueDate(at("2026-01-20"));
  t->put_Categories(const_cast<BSTR>(L"Personal, Calls"));
  // A value outside the importance levels is refused at the setter, before any Save.
  EXPECT_EQ(t->put_Importance(7), E_INVALIDARG);
  ASSERT_EQ(t->Save(), S_OK);
  LONG oid = 0;
  t->get_Oid(&oid);
  // The id is given by the Save; the searches below need it.
  ASSERT_NE(oid, 0);

  auto tasks = items(olFolderTasks);
  IDispatch* found = nullptr;
  std::wstring byOid = L"[Oid] = " + std::to_wstring(oid);
  ASSERT_EQ(tasks->Find(const_cast<BSTR>(byOid.c_str()), &found), S_OK);
  auto again = as<ITask>(found, IID_ITask);
  ASSERT_TRUE(again);
  // A change not saved stays in its object: another object of the same task reads the stored subject.
  again->put_Subject(const_cast<BSTR>(L"Call Bob now"));
  IDispatch* third = nullptr;
  ASSERT_EQ(tasks->Find(const_cast<BSTR>(byOid.c_str()), &third), S_OK);
  BSTR stored = nullptr;
  // The temporary Ref releases the item at the end of this statement. The string belongs to the
  // caller and stays valid until it is freed below.
  as<ITask>(third, IID_ITask)->get_Subject(&stored);
  EXPECT_STREQ(stored, L"Call Bob");
  SysFreeString(stored);
  // Puts the stored subject back, so the saved change is the completion alone and the log lines
  // below carry "Call Bob".
  again->put_Subject(const_cast<BSTR>(L"Call Bob"));
  again->put_Complete(VARIANT_TRUE);
  ASSERT_EQ(again->Save(), S_OK);
  ASSERT_EQ(again->Delete(), S_OK);
  // The notifications reach the window as messages, so they are recorded only once the queue has
  // been pumped.
  user::pumpUntilIdle();

  // One notification for each write to the store: two saves and a deletion. Setting properties
  // without saving adds none.
  testing_support::expectSequence("saved, saved again, deleted", objstore_tests::receivedNotifications(),
                                  {{window, 2, DB_CEOID_CREATED, CEOID(oid)},
                                   {window, 2, DB_CEOID_CHANGED, CEOID(oid)},
                                   {window, 2, DB_CEOID_RECORD_DELETED, CEOID(oid)}});
  auto lines = dev->eventLog().lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "pim complete task " + std::to_string(oid) + " 1 \"Call Bob\""),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "pim delete task " + std::to_string(oid) + " \"Call Bob\""),
            lines.end());
  // New category names went into the categories database.
  EXPECT_EQ(find(pim::Kind::Task, L"[Oid] <> 0"), std::vector<std::string>{});
  const auto* categories = pim::openStore()->findDatabase(L"\\Categories Database");
  // "Personal, Calls" is one text on the task but is split at the comma into two category records,
  // and these outlive the deleted task.
  ASSERT_EQ(categories->records.size(), 2u);
  CloseHandle(watch);
}

// First checks the times a new appointment gets before anything is set: a full hour, one hour
// long. Then edits one occurrence of a daily series and looks at the stored record, which the
// occurrences share.
TEST_F(ObjectModelTest, NewAppointmentStartsAtTheNextFullHourAndSavingAnOccurrenceKeepsTheSeriesTimes) {
  IDispatch* created = nullptr;
  ASSERT_EQ(app->CreateItem(olAppointmentItem, &created), S_OK);
  auto fresh = as<IAppointment>(created, IID_IAppointment);
  DATE start, end;
  fresh->get_Start(&start);
  fresh->get_End(&end);
  EXPECT_EQ(pim::formatDateTime(start), "2026-01-15 11:00");
  EXPECT_EQ(pim::formatDateTime(end), "2026-01-15 12:00");

  CEOID series = appointment(L"Yoga", "2026-01-10 07:00", "2026-01-10 08:00",
                             {objstore::textProperty(pim::kRecurrenceRule, L"FREQ=DAILY")});
  auto calendar = items(olFolderCalendar);
  calendar->put_IncludeRecurrences(VARIANT_TRUE);
  IDispatch* found = nullptr;
  // Selects the occurrence of January 16 alone: the one before ends at 08:00 on January 15. Its
  // times therefore differ from those of the series, which starts on January 10.
  ASSERT_EQ(calendar->Find(const_cast<BSTR>(L"[Start] <= 1/16/2026 AND [End] >= 1/16/2026"), &found), S_OK);
  auto occurrence = as<IAppointment>(found, IID_IAppointment);
  ASSERT_TRUE(occurrence);
  occurrence->put_Location(const_cast<BSTR>(L"Park"));
  ASSERT_EQ(occurrence->Save(), S_OK);
  const objstore::Record* record = pim::openStore()->record(series);
  EXPECT_EQ(objstore::findProperty(*record, pim::kLocation)->text, L"Park");
  // Had Save written the occurrence's own start, this would read 2026-01-16 07:00 and the series
  // would lose its first six days.
  EXPECT_EQ(pim::formatDateTime(objstore::findProperty(*record, pim::kStart)->real), "2026-01-10 07:00");
}

// Searches the texts now on the simulated screen for one that equals the whole string; a part of a
// longer text does not count.
bool screenShows(const std::wstring& text) {
  for (const auto& item : gdi::screen().texts.items())
    if (item.text == text) return true;
  return false;
}

TEST_F(ObjectModelTest, DisplayShowsTheCardUntilItsOk) {
  CEOID oid = contact(L"Ann", {objstore::textProperty(pim::kLastName, L"Lee"),
                               objstore::textProperty(pim::kMobile, L"555-0100"),
                               objstore::realProperty(pim::kBirthday, at("1980-05-02"))});
  IDispatch* item = nullptr;
  ASSERT_EQ(app->GetItemFromOid(LONG(oid), &item), S_OK);
  auto c = as<IContact>(item, IID_IContact);
  // Other windows may be up already, so the card is recognized by the count rising by one.
  auto before = user::visibleTopLevelWindows();
  ASSERT_EQ(c->Display(), S_OK);
  // The card is painted while messages are pumped; without this its texts would not be on the
  // screen yet.
  user::pumpUntilIdle();
  EXPECT_EQ(dev->eventLog().lines().back(), "pim display contact " + std::to_string(oid) + " \"Ann Lee\"");
  auto shown = user::visibleTopLevelWindows();
  ASSERT_EQ(shown.size(), before.size() + 1);
  HWND card = GetForegroundWindow();
  WCHAR title[32] = {};
  GetWindowTextW(card, title, 32);
  EXPECT_STREQ(title, L"Contacts");
  EXPECT_TRUE(GetWindowLongW(card, GWL_EXSTYLE) & WS_EX_CAPTIONOKBTN);  // the taskbar's OK closes it
  // The name is joined from first and last name, and the birthday is written out with its weekday.
  // Fields are drawn as separate label and value texts.
  for (const wchar_t* text : {L"Ann Lee", L"Mobile tel:", L"555-0100", L"Birthday:", L"Friday, May 02, 1980"})
    EXPECT_TRUE(screenShows(text)) << device::narrow(text);
  // Sends the command of an OK button. The card closes when the message is handled, so the queue
  // is pumped before counting again.
  PostMessageW(card, WM_COMMAND, IDOK, 0);
  user::pumpUntilIdle();
  EXPECT_EQ(user::visibleTopLevelWindows().size(), before.size());
}

// Leaves the card open on purpose. The item's Ref ends with the test body, before TearDown logs
// off and closes the device, so the window outlasts the reference it was opened through.
TEST_F(ObjectModelTest, ACardLeftOpenGoesWithTheDevice) {
  CEOID oid = contact(L"Ann", {objstore::textProperty(pim::kLastName, L"Lee")});
  IDispatch* item = nullptr;
  ASSERT_EQ(app->GetItemFromOid(LONG(oid), &item), S_OK);
  auto c = as<IContact>(item, IID_IContact);
  ASSERT_EQ(c->Display(), S_OK);
  user::pumpUntilIdle();
  ASSERT_TRUE(screenShows(L"Ann Lee"));
  // The session ends with the card shown: closing the device destroys it, and LeakSanitizer finds nothing.
}

// Calls itemCard directly on records built here, without store or window, and compares title and
// lines in order. Fields missing from a record give no line: the contact has only an e-mail
// address and an anniversary and so lists two.
TEST_F(ObjectModelTest, CardsListTheFieldsOfEachKind) {
  using Lines = std::vector<std::pair<std::wstring, std::wstring>>;
  objstore::Record appointment{objstore::textProperty(pim::kLocation, L"Office"),
                                objstore::textProperty(pim::kCategories, L"Work"),
                                objstore::realProperty(pim::kStart, at("2026-01-10 07:00")),
                                objstore::realProperty(pim::kEnd, at("2026-01-10 08:00")),
                                objstore::textProperty(pim::kNotes, L"Bring the slides")};
  // Its times differ from the record's January 10, 07:00 to 08:00, so the expected lines show that
  // the card takes an occurrence's times over the stored ones.
  pim::Found occurrence{1, true, true, at("2026-01-16 07:00"), at("2026-01-16 08:30")};
  objstore::Record task{objstore::realProperty(pim::kDueDate, at("2026-01-20")),
                         objstore::numberProperty(pim::kImportance, olImportanceHigh),
                         objstore::numberProperty(pim::kComplete, 1)};
  objstore::Record contact{objstore::textProperty(pim::kEmail1, L"ann@example.org"),
                            objstore::realProperty(pim::kAnniversary, at("2005-06-11"))};
  // Rows point at the records above, which must stay alive through the loop. A null found means
  // that the card is made from the record alone.
  struct Row {
    pim::Kind kind;
    const objstore::Record* record;
    const pim::Found* found;
    std::wstring title;
    Lines lines;
  } rows[] = {
      {pim::Kind::Appointment, &appointment, &occurrence, L"Calendar",
       {{L"When:", L"Friday, January 16, 2026"}, {L"", L"7:00 AM - 8:30 AM"}, {L"Where:", L"Office"},
        {L"Categories:", L"Work"}, {L"Notes:", L"Bring the slides"}}},
      {pim::Kind::Task, &task, nullptr, L"Tasks",
       {{L"Due:", L"Tuesday, January 20, 2026"}, {L"Priority:", L"High"}, {L"Status:", L"Completed"}}},
      {pim::Kind::Contact, &contact, nullptr, L"Contacts",
       {{L"E-mail:", L"ann@example.org"}, {L"Anniversary:", L"Saturday, June 11, 2005"}}},
  };
  for (const Row& row : rows) {
    pim::ItemCard card = pim::itemCard(row.kind, *row.record, row.found, L"Heading");
    EXPECT_EQ(card.title, row.title);
    Lines lines;
    // Turns the card's lines into pairs so that whole lists compare at once. The time of an
    // appointment follows its date as a line with an empty label.
    for (const auto& line : card.lines) lines.emplace_back(line.label, line.value);
    EXPECT_EQ(lines, row.lines) << device::narrow(row.title);
  }
}

TEST_F(ObjectModelTest, RestrictCountAndItem) {
  contact(L"Ann");
  contact(L"Bob", {objstore::textProperty(pim::kCompany, L"Acme")});
  contact(L"Cid", {objstore::textProperty(pim::kCompany, L"Acme")});
  auto contacts = items(olFolderContacts);
  int count = 0;
  contacts->get_Count(&count);
  EXPECT_EQ(count, 3);
  Ref<IPOutlookItemCollection> acme;
  // Text compares without regard to case: "acme" finds Acme here and ACME further down.
  ASSERT_EQ(contacts->Restrict(const_cast<BSTR>(L"[CompanyName] = \"acme\""), acme.out()), S_OK);
  acme->get_Count(&count);
  EXPECT_EQ(count, 2);
  IDispatch* second = nullptr;
  // Items count from 1, so with two matches 2 is the last, Cid, and 3 is refused below.
  ASSERT_EQ(acme->Item(2, &second), S_OK);
  auto c = as<IContact>(second, IID_IContact);
  BSTR first;
  c->get_FirstName(&first);
  EXPECT_EQ(take(first), L"Cid");
  IDispatch* none = nullptr;
  EXPECT_EQ(acme->Item(3, &none), E_INVALIDARG);
  // The collection follows later changes of the store.
  contact(L"Dan", {objstore::textProperty(pim::kCompany, L"ACME")});
  acme->get_Count(&count);
  EXPECT_EQ(count, 3);
  // Ann exists but has no company, so a search within the restricted collection does not see her.
  // Finding nothing is a success with a null item, unlike the malformed condition below.
  EXPECT_EQ(acme->Find(const_cast<BSTR>(L"[FirstName] = \"Ann\""), &none), S_OK);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(contacts->Find(const_cast<BSTR>(L"[FirstName] = "), &none), E_INVALIDARG);
  // The condition is well formed but nested 30000 deep. It has to come back as an error; a parser
  // that recursed for each parenthesis without a limit could run out of stack.
  std::wstring deep = std::wstring(30000, L'(') + L"[Oid] = 1" + std::wstring(30000, L')');
  EXPECT_EQ(contacts->Find(deep.data(), &none), E_INVALIDARG);
}

// Covers creation and folder access that must fail, each with its own error code: an unregistered
// class, an outer object for aggregation, an interface the application lacks, a connection without
// Logon, and an unknown folder number.
TEST_F(ObjectModelTest, ConnectionErrors) {
  IUnknown* unknown = nullptr;
  const CLSID other = {0x12345678, 0, 0, {0}};
  EXPECT_EQ(CoCreateInstance(other, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&unknown)),
            REGDB_E_CLASSNOTREG);
  EXPECT_EQ(CoCreateInstance(CLSID_Application, app.p, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(&unknown)),
            CLASS_E_NOAGGREGATION);
  EXPECT_EQ(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IFolder,
                             reinterpret_cast<void**>(&unknown)),
            E_NOINTERFACE);
  // Created like the fixture's connection but never logged on, so even a valid folder is refused.
  Ref<IPOutlookApp> offline;
  ASSERT_EQ(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp,
                             reinterpret_cast<void**>(offline.out())),
            S_OK);
  IFolder* folder = nullptr;
  EXPECT_EQ(offline->GetDefaultFolder(olFolderCalendar, &folder), E_FAIL);
  EXPECT_EQ(app->GetDefaultFolder(12, &folder), E_INVALIDARG);
  // Neither failed call may leave a pointer behind; one would also be a reference that nobody
  // releases.
  EXPECT_EQ(folder, nullptr);
}

TEST_F(ObjectModelTest, EveryObjectAndStringOfAnOperationIsCounted) {
  appointment(L"A", "2026-01-15 09:00", "2026-01-15 10:00");
  // Taken after the appointment is stored and with the fixture's connection open, so only what the
  // block below creates can make a difference.
  auto before = dev->accounting().snapshot();
  {
    auto calendar = items(olFolderCalendar);
    IDispatch* found = nullptr;
    calendar->Find(const_cast<BSTR>(L"[Start] <= 1/15/2026 AND [End] >= 1/15/2026"), &found);
    auto appt = as<IAppointment>(found, IID_IAppointment);
    BSTR subject;
    appt->get_Subject(&subject);
    // Checked while the objects and the string are still held. Without these two lines the final
    // comparison would also pass if nothing were counted at all.
    EXPECT_GT(dev->accounting().count(device::Counted::ComObject), before[size_t(device::Counted::ComObject)]);
    EXPECT_GT(dev->accounting().count(device::Counted::String), before[size_t(device::Counted::String)]);
    SysFreeString(subject);
  }
  // The block has ended, so its Refs have released the item and the collection, and the counts
  // must be back where they were.
  EXPECT_EQ(dev->accounting().differences(before), "");
}

}  // namespace
