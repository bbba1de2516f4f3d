// Reading a folder through the object model: the coming days' appointments by start, tasks by due date,
// contacts by last and first name.
#include "folder_rows.h"

#include <algorithm>
#include <cwctype>
#include <tuple>
#include <utility>

#include <unique_handle.h>

namespace {

std::wstring textOf(const UniqueBstr& text) { return text ? text.get() : L""; }

struct Session {
  UniqueComPtr<IPOutlookApp> app;
  bool on = false;
  Session() {
    on = SUCCEEDED(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp,
                                    reinterpret_cast<void**>(app.put()))) &&
         SUCCEEDED(app->Logon(0));
  }
  ~Session() {
    if (on) app->Logoff();
  }
  bool items(int folder, UniqueComPtr<IPOutlookItemCollection>& out) {
    UniqueComPtr<IFolder> f;
    return on && SUCCEEDED(app->GetDefaultFolder(folder, f.put())) && SUCCEEDED(f->get_Items(out.put()));
  }
};

SYSTEMTIME fromDate(DATE date) {
  SYSTEMTIME time{};
  VariantTimeToSystemTime(date, &time);
  return time;
}

std::wstring formatted(DATE date, bool longDate) {
  SYSTEMTIME time = fromDate(date);
  WCHAR text[80] = {};
  GetDateFormatW(LOCALE_USER_DEFAULT, longDate ? DATE_LONGDATE : DATE_SHORTDATE, &time, nullptr, text, 80);
  return text;
}

std::wstring timeText(DATE date) {
  SYSTEMTIME time = fromDate(date);
  WCHAR text[32] = {};
  GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &time, nullptr, text, 32);
  return text;
}

FolderRow message(const wchar_t* text) {
  FolderRow row;
  row.text = text;
  return row;
}

template <class T>
T* as(IDispatch* item, REFIID iid) {
  T* typed = nullptr;
  if (item) item->QueryInterface(iid, reinterpret_cast<void**>(&typed));
  return typed;
}

// Opens ITEM's card when it is a T.
template <class T>
bool displayAs(IDispatch* item, REFIID iid) {
  UniqueComPtr<T> typed(as<T>(item, iid));
  if (typed) typed->Display();
  return static_cast<bool>(typed);
}

// Hands each item of ITEMS that is a T to VISIT, with the item itself for a row to take.
template <class T, class Visit>
void eachItemAs(IPOutlookItemCollection* items, REFIID iid, Visit visit) {
  int count = 0;
  items->get_Count(&count);
  for (int i = 1; i <= count; ++i) {
    UniqueComPtr<IDispatch> item;
    if (FAILED(items->Item(i, item.put()))) continue;
    UniqueComPtr<T> typed(as<T>(item.get(), iid));
    if (typed) visit(typed.get(), item);
  }
}

// The rows by their keys (equal keys keep the reading order), or the one line NONE when there are none.
template <class Key>
std::vector<FolderRow> rowsByKey(std::vector<std::pair<Key, FolderRow>>& found, const wchar_t* none) {
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<FolderRow> rows;
  for (auto& entry : found) rows.push_back(std::move(entry.second));
  if (rows.empty()) rows.push_back(message(none));
  return rows;
}

struct Dated {
  DATE when;
  FolderRow row;
};

void appointmentsOf(Session& session, DATE day, std::vector<FolderRow>& rows) {
  UniqueComPtr<IPOutlookItemCollection> all, onDay;
  if (!session.items(olFolderCalendar, all)) return;
  all->put_IncludeRecurrences(VARIANT_TRUE);
  std::wstring date = formatted(day, false);
  std::wstring restriction = L"[Start] <= " + date + L" AND [End] >= " + date;
  if (FAILED(all->Restrict(const_cast<BSTR>(restriction.c_str()), onDay.put()))) return;
  std::vector<Dated> found;
  eachItemAs<IAppointment>(onDay.get(), IID_IAppointment, [&](IAppointment* appointment,
                                                               UniqueComPtr<IDispatch>& item) {
    UniqueBstr subject;
    DATE start = 0;
    VARIANT_BOOL allDay = VARIANT_FALSE;
    appointment->get_Subject(subject.put());
    appointment->get_Start(&start);
    appointment->get_AllDayEvent(&allDay);
    Dated entry{allDay ? day : start, {}};
    entry.row.text = textOf(subject);
    entry.row.detail = allDay ? L"All day" : start < day ? L"..." : timeText(start);
    entry.row.item = std::move(item);
    found.push_back(std::move(entry));
  });
  std::stable_sort(found.begin(), found.end(), [](const Dated& a, const Dated& b) { return a.when < b.when; });
  if (found.empty()) return;
  FolderRow heading;
  heading.text = formatted(day, true);
  heading.heading = true;
  rows.push_back(std::move(heading));
  for (Dated& entry : found) rows.push_back(std::move(entry.row));
}

std::vector<FolderRow> calendarRows(Session& session) {
  std::vector<FolderRow> rows;
  SYSTEMTIME now;
  GetLocalTime(&now);
  now.wHour = now.wMinute = now.wSecond = now.wMilliseconds = 0;
  DATE today = 0;
  SystemTimeToVariantTime(&now, &today);
  for (int day = 0; day < kCalendarDays; ++day) appointmentsOf(session, today + day, rows);
  if (rows.empty()) rows.push_back(message(L"No upcoming appointments"));
  return rows;
}

// Open tasks first, each group by due date (tasks without one last), then by subject.
std::vector<FolderRow> taskRows(Session& session) {
  UniqueComPtr<IPOutlookItemCollection> all;
  std::vector<std::pair<std::tuple<bool, DATE, std::wstring>, FolderRow>> found;
  if (!session.items(olFolderTasks, all)) return rowsByKey(found, L"No tasks");
  eachItemAs<ITask>(all.get(), IID_ITask, [&](ITask* task, UniqueComPtr<IDispatch>& item) {
    UniqueBstr subject;
    DATE due = 0;
    VARIANT_BOOL complete = VARIANT_FALSE;
    task->get_Subject(subject.put());
    bool hasDue = SUCCEEDED(task->get_DueDate(&due)) && due > 0 && due < 949998.0;
    task->get_Complete(&complete);
    FolderRow row;
    row.text = textOf(subject);
    row.detail = hasDue ? formatted(due, false) : L"";
    row.done = complete != VARIANT_FALSE;
    row.item = std::move(item);
    found.emplace_back(std::make_tuple(row.done, hasDue ? due : 1e9, row.text), std::move(row));
  });
  return rowsByKey(found, L"No tasks");
}

std::vector<FolderRow> contactRows(Session& session) {
  UniqueComPtr<IPOutlookItemCollection> all;
  std::vector<std::pair<std::wstring, FolderRow>> found;
  if (!session.items(olFolderContacts, all)) return rowsByKey(found, L"No contacts");
  eachItemAs<IContact>(all.get(), IID_IContact, [&](IContact* contact, UniqueComPtr<IDispatch>& item) {
    UniqueBstr first, last, company, mobile, home;
    contact->get_FirstName(first.put());
    contact->get_LastName(last.put());
    contact->get_CompanyName(company.put());
    contact->get_MobileTelephoneNumber(mobile.put());
    contact->get_HomeTelephoneNumber(home.put());
    // Filed as "Last, First", as Pocket Outlook files contacts by default.
    std::wstring name = textOf(last);
    if (!textOf(first).empty()) name += (name.empty() ? L"" : L", ") + textOf(first);
    if (name.empty()) name = textOf(company);
    FolderRow row;
    row.text = name;
    row.detail = !textOf(mobile).empty() ? textOf(mobile) + L" m" : !textOf(home).empty() ? textOf(home) + L" h" : L"";
    row.item = std::move(item);
    std::wstring key;
    for (wchar_t c : name) key += static_cast<wchar_t>(towlower(c));
    found.emplace_back(key, std::move(row));
  });
  return rowsByKey(found, L"No contacts");
}

}  // namespace

std::vector<FolderRow> readFolderRows(Folder folder) {
  Session session;
  switch (folder) {
    case Folder::Calendar: return calendarRows(session);
    case Folder::Tasks: return taskRows(session);
    case Folder::Contacts: return contactRows(session);
  }
  return {};
}

const wchar_t* folderTitle(Folder folder) {
  switch (folder) {
    case Folder::Calendar: return L"Calendar";
    case Folder::Tasks: return L"Tasks";
    case Folder::Contacts: return L"Contacts";
  }
  return L"";
}

bool displayRow(const FolderRow& row) {
  if (!row.item) return false;
  displayAs<IAppointment>(row.item.get(), IID_IAppointment) || displayAs<ITask>(row.item.get(), IID_ITask) ||
      displayAs<IContact>(row.item.get(), IID_IContact);
  return true;
}
