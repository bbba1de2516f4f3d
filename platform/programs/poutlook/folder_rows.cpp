// Reading a folder through the object model: the coming days' appointments by start, tasks by due date,
// contacts by last and first name.
#include "folder_rows.h"

#include <algorithm>
#include <cwctype>
#include <tuple>
#include <utility>

namespace {

// One COM reference, released when it goes.
template <class T>
class Held {
 public:
  Held() = default;
  ~Held() {
    if (p_) p_->Release();
  }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  T** out() { return &p_; }
  T* operator->() const { return p_; }
  T* get() const { return p_; }
  T* take() { return std::exchange(p_, nullptr); }

 private:
  T* p_ = nullptr;
};

class Text {
 public:
  ~Text() { SysFreeString(b_); }
  BSTR* out() { return &b_; }
  std::wstring str() const { return b_ ? b_ : L""; }

 private:
  BSTR b_ = nullptr;
};

struct Session {
  Held<IPOutlookApp> app;
  bool on = false;
  Session() {
    on = SUCCEEDED(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp,
                                    reinterpret_cast<void**>(app.out()))) &&
         SUCCEEDED(app->Logon(0));
  }
  ~Session() {
    if (on) app->Logoff();
  }
  bool items(int folder, Held<IPOutlookItemCollection>& out) {
    Held<IFolder> f;
    return on && SUCCEEDED(app->GetDefaultFolder(folder, f.out())) && SUCCEEDED(f->get_Items(out.out()));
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

// Hands each item of ITEMS that is a T to VISIT, with the item itself for a row to take.
template <class T, class Visit>
void eachItemAs(IPOutlookItemCollection* items, REFIID iid, Visit visit) {
  int count = 0;
  items->get_Count(&count);
  for (int i = 1; i <= count; ++i) {
    Held<IDispatch> item;
    if (FAILED(items->Item(i, item.out()))) continue;
    Held<T> typed;
    *typed.out() = as<T>(item.get(), iid);
    if (typed.get()) visit(typed.get(), item);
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
  Held<IPOutlookItemCollection> all, onDay;
  if (!session.items(olFolderCalendar, all)) return;
  all->put_IncludeRecurrences(VARIANT_TRUE);
  std::wstring date = formatted(day, false);
  std::wstring restriction = L"[Start] <= " + date + L" AND [End] >= " + date;
  if (FAILED(all->Restrict(const_cast<BSTR>(restriction.c_str()), onDay.out()))) return;
  std::vector<Dated> found;
  eachItemAs<IAppointment>(onDay.get(), IID_IAppointment, [&](IAppointment* appointment, Held<IDispatch>& item) {
    Text subject;
    DATE start = 0;
    VARIANT_BOOL allDay = VARIANT_FALSE;
    appointment->get_Subject(subject.out());
    appointment->get_Start(&start);
    appointment->get_AllDayEvent(&allDay);
    Dated entry{allDay ? day : start, {}};
    entry.row.text = subject.str();
    entry.row.detail = allDay ? L"All day" : start < day ? L"..." : timeText(start);
    entry.row.item = item.take();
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
  Held<IPOutlookItemCollection> all;
  std::vector<std::pair<std::tuple<bool, DATE, std::wstring>, FolderRow>> found;
  if (!session.items(olFolderTasks, all)) return rowsByKey(found, L"No tasks");
  eachItemAs<ITask>(all.get(), IID_ITask, [&](ITask* task, Held<IDispatch>& item) {
    Text subject;
    DATE due = 0;
    VARIANT_BOOL complete = VARIANT_FALSE;
    task->get_Subject(subject.out());
    bool hasDue = SUCCEEDED(task->get_DueDate(&due)) && due > 0 && due < 949998.0;
    task->get_Complete(&complete);
    FolderRow row;
    row.text = subject.str();
    row.detail = hasDue ? formatted(due, false) : L"";
    row.done = complete != VARIANT_FALSE;
    row.item = item.take();
    found.emplace_back(std::make_tuple(row.done, hasDue ? due : 1e9, row.text), std::move(row));
  });
  return rowsByKey(found, L"No tasks");
}

std::vector<FolderRow> contactRows(Session& session) {
  Held<IPOutlookItemCollection> all;
  std::vector<std::pair<std::wstring, FolderRow>> found;
  if (!session.items(olFolderContacts, all)) return rowsByKey(found, L"No contacts");
  eachItemAs<IContact>(all.get(), IID_IContact, [&](IContact* contact, Held<IDispatch>& item) {
    Text first, last, company, mobile, home;
    contact->get_FirstName(first.out());
    contact->get_LastName(last.out());
    contact->get_CompanyName(company.out());
    contact->get_MobileTelephoneNumber(mobile.out());
    contact->get_HomeTelephoneNumber(home.out());
    // Filed as "Last, First", as Pocket Outlook files contacts by default.
    std::wstring name = last.str();
    if (!first.str().empty()) name += (name.empty() ? L"" : L", ") + first.str();
    if (name.empty()) name = company.str();
    FolderRow row;
    row.text = name;
    row.detail = !mobile.str().empty() ? mobile.str() + L" m" : !home.str().empty() ? home.str() + L" h" : L"";
    row.item = item.take();
    std::wstring key;
    for (wchar_t c : name) key += static_cast<wchar_t>(towlower(c));
    found.emplace_back(key, std::move(row));
  });
  return rowsByKey(found, L"No contacts");
}

}  // namespace

FolderRow::FolderRow(FolderRow&& other) noexcept
    : text(std::move(other.text)), detail(std::move(other.detail)), heading(other.heading), done(other.done),
      item(std::exchange(other.item, nullptr)) {}

FolderRow& FolderRow::operator=(FolderRow&& other) noexcept {
  if (this == &other) return *this;
  if (item) item->Release();
  text = std::move(other.text);
  detail = std::move(other.detail);
  heading = other.heading;
  done = other.done;
  item = std::exchange(other.item, nullptr);
  return *this;
}

FolderRow::~FolderRow() {
  if (item) item->Release();
}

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
  if (IAppointment* a = as<IAppointment>(row.item, IID_IAppointment)) {
    a->Display();
    a->Release();
  } else if (ITask* t = as<ITask>(row.item, IID_ITask)) {
    t->Display();
    t->Release();
  } else if (IContact* c = as<IContact>(row.item, IID_IContact)) {
    c->Display();
    c->Release();
  }
  return true;
}
