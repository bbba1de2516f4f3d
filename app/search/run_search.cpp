// RunSearch: every item of the chosen folders fetched in turn and tested; matches go to the result list.
#include "search/run_search.h"

#include <oleauto.h>

#include "pim_connection.h"
#include "resources/app_resources.h"
#include "search/contact_reader.h"
#include "search/text_match.h"

namespace {

const WCHAR kEveryItem[] = L"[Oid] <> 0 OR [Oid] = 0";
constexpr int kDateChars = 254;

// Whether the application holds its one COM initialisation (taken by the first search, kept until exit).
bool comHeld = false;

// COM for the thread at the start of every search; a repeated initialisation is balanced at once.
bool initialiseCom() {
  if (FAILED(CoInitializeEx(NULL, COINIT_MULTITHREADED))) return false;
  if (comHeld) CoUninitialize();
  comHeld = true;
  return true;
}

template <class Item>
DWORD oidOf(Item* item) {
  LONG oid = 0;
  item->get_Oid(&oid);
  return static_cast<DWORD>(oid);
}

// Goes through every item of ITEMS in turn, a busy tick each; MATCH adds the item when it matches and says so.
template <class Item, class Match>
int everyItemPass(IPOutlookItemCollection* items, REFIID iid, ResultsList& results, Match match) {
  int found = 0;
  UniqueComPtr<Item> item;
  bool more = findFirst(items, kEveryItem, iid, reinterpret_cast<void**>(item.put()));
  while (more) {
    results.busyTick();
    if (match(item.get())) ++found;
    more = findNext(items, iid, reinterpret_cast<void**>(item.put()));
  }
  return found;
}

int contactsPass(IPOutlookItemCollection* items, const WCHAR* query, bool matchStart, const SearchOptions& options,
                 ResultsList& results) {
  return everyItemPass<IContact>(items, IID_IContact, results, [&](IContact* contact) {
    ContactReader fields(contact);
    const WCHAR* first = fields.field(FieldFirstName);
    const WCHAR* last = fields.field(FieldLastName);
    if (!contactMatches(fields, options, query, matchStart)) return false;
    WCHAR row[kSearchTextChars];
    joinNames(row, first, last);
    results.addRow(oidOf(contact), row, ResultContact);
    return true;
  });
}

// The subject as the object model gives it (held in TEXT), or the "No Subject" text when it is empty. The test
// reads at most 255 characters of it; a row takes a copy cut to 255.
template <class Item>
const WCHAR* subjectOf(Item* item, const WCHAR* noSubject, UniqueBstr& text) {
  if (FAILED(item->get_Subject(text.put()))) text.reset();
  const WCHAR* subject = textOf(text);
  return subject[0] ? subject : noSubject;
}

// The short date of the day an appointment starts on. Appointments come in order of their start, so the day
// before is asked for again and again: its text is kept, and formatted anew only for another day.
class DayText {
 public:
  DayText() : year_(0), month_(0), day_(0), text_() {}
  const WCHAR* of(const SYSTEMTIME& when) {
    if (when.wYear != year_ || when.wMonth != month_ || when.wDay != day_) {
      text_[0] = 0;
      GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &when, NULL, text_, kDateChars);
      year_ = when.wYear;
      month_ = when.wMonth;
      day_ = when.wDay;
    }
    return text_;
  }

 private:
  WORD year_, month_, day_;  // year 0 stands for none: no date of the object model lies in it
  WCHAR text_[kDateChars];
};

int appointmentsPass(IPOutlookItemCollection* items, const WCHAR* query, bool matchStart, const WCHAR* noSubject,
                     ResultsList& results) {
  DayText days;
  return everyItemPass<IAppointment>(items, IID_IAppointment, results, [&](IAppointment* appointment) {
    UniqueBstr text;
    const WCHAR* tested = subjectOf(appointment, noSubject, text);
    if (!textMatches(tested, query, matchStart)) return false;
    DATE start = 0;
    appointment->get_Start(&start);
    SYSTEMTIME when = {};
    VariantTimeToSystemTime(start, &when);
    // "[date] subject", cut to 255 characters.
    WCHAR row[kSearchTextChars];
    size_t length = 0;
    row[length++] = L'[';
    length += copyCut(days.of(when), row + length, kSearchTextChars - length);
    length += copyCut(L"] ", row + length, kSearchTextChars - length);
    copyCut(tested, row + length, kSearchTextChars - length);
    results.addRow(oidOf(appointment), row, ResultAppointment);
    return true;
  });
}

int tasksPass(IPOutlookItemCollection* items, const WCHAR* query, bool matchStart, const WCHAR* noSubject,
              ResultsList& results) {
  return everyItemPass<ITask>(items, IID_ITask, results, [&](ITask* task) {
    UniqueBstr text;
    const WCHAR* tested = subjectOf(task, noSubject, text);
    if (!textMatches(tested, query, matchStart)) return false;
    WCHAR subject[kSearchTextChars];
    copyCut(tested, subject, kSearchTextChars);
    results.addRow(oidOf(task), subject, ResultTask);
    return true;
  });
}

template <class Item>
void displayFirst(IPOutlookItemCollection* items, const WCHAR* restriction, REFIID iid) {
  UniqueComPtr<Item> item;
  if (findFirst(items, restriction, iid, reinterpret_cast<void**>(item.put()))) item->Display();
}

}  // namespace

void RunSearch(HWND editBox, HWND pageWindow, DWORD flags, const SearchOptions& options, ResultsList& results,
               HINSTANCE instance) {
  WCHAR query[kSearchTextChars] = {0};
  SendMessageW(editBox, WM_GETTEXT, kSearchTextChars, reinterpret_cast<LPARAM>(query));
  if (!query[0]) {
    WCHAR caption[kSearchTextChars] = {0}, text[kSearchTextChars] = {0};
    LoadStringW(instance, IDS_QUERY_ERROR_CAPTION, caption, kSearchTextChars);
    LoadStringW(instance, IDS_EMPTY_QUERY, text, kSearchTextChars);
    MessageBoxW(pageWindow, text, caption, MB_OK);
    return;
  }
  results.beginSearch();
  if (!initialiseCom()) return;
  PimConnection connection;
  if (!connection.isOpen()) return;
  foldCase(query);
  const bool matchStart = (flags & MatchStart) != 0;
  WCHAR noSubject[kSearchTextChars] = {0};
  LoadStringW(instance, IDS_NO_SUBJECT, noSubject, kSearchTextChars);
  int contacts = 0, appointments = 0, tasks = 0;
  if (flags & InContacts) {
    UniqueComPtr<IFolder> folder;
    UniqueComPtr<IPOutlookItemCollection> items;
    if (connection.openItems(olFolderContacts, folder, items))
      contacts = contactsPass(items.get(), query, matchStart, options, results);
  }
  if (flags & InCalendar) {
    UniqueComPtr<IFolder> folder;
    UniqueComPtr<IPOutlookItemCollection> items;
    if (connection.openItems(olFolderCalendar, folder, items))
      appointments = appointmentsPass(items.get(), query, matchStart, noSubject, results);
  }
  if (flags & InTasks) {
    UniqueComPtr<IFolder> folder;
    UniqueComPtr<IPOutlookItemCollection> items;
    if (connection.openItems(olFolderTasks, folder, items))
      tasks = tasksPass(items.get(), query, matchStart, noSubject, results);
  }
  results.showSummary(contacts, appointments, tasks);
}

void OpenItem(ResultKind kind, DWORD oid) {
  PimConnection connection;
  if (!connection.isOpen()) return;
  const int folderId = kind == ResultContact ? olFolderContacts : kind == ResultAppointment ? olFolderCalendar
                                                                                            : olFolderTasks;
  UniqueComPtr<IFolder> folder;
  UniqueComPtr<IPOutlookItemCollection> items;
  if (!connection.openItems(folderId, folder, items)) return;
  WCHAR restriction[64];
  wsprintfW(restriction, L"[Oid] = %lu", static_cast<unsigned long>(oid));
  if (kind == ResultContact) displayFirst<IContact>(items.get(), restriction, IID_IContact);
  else if (kind == ResultAppointment) displayFirst<IAppointment>(items.get(), restriction, IID_IAppointment);
  else displayFirst<ITask>(items.get(), restriction, IID_ITask);
}

void releaseSearchCom() {
  if (comHeld) CoUninitialize();
  comHeld = false;
}
