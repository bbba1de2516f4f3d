// Pocket Outlook Object Model: the application, folders, item collections, appointments, tasks and contacts.
#pragma once
#include <windows.h>
#include <objbase.h>

// Folders of GetDefaultFolder.
#define olFolderCalendar 9
#define olFolderContacts 10
#define olFolderTasks 13

// Item types of CreateItem.
#define olAppointmentItem 1
#define olContactItem 2
#define olTaskItem 3

// Sensitivity and importance.
#define olNormal 0
#define olPersonal 1
#define olPrivate 2
#define olConfidential 3
#define olImportanceLow 0
#define olImportanceNormal 1
#define olImportanceHigh 2

static const CLSID CLSID_Application = {0x05058F23, 0x20BE, 0x11D2, {0x8F, 0x18, 0x00, 0x00, 0xF8, 0x7A, 0x43, 0x35}};
static const IID IID_IPOutlookApp = {0x05058F22, 0x20BE, 0x11D2, {0x8F, 0x18, 0x00, 0x00, 0xF8, 0x7A, 0x43, 0x35}};
static const IID IID_IFolder = {0x05058F24, 0x20BE, 0x11D2, {0x8F, 0x18, 0x00, 0x00, 0xF8, 0x7A, 0x43, 0x35}};
static const IID IID_IPOutlookItemCollection = {
    0xF06748C0, 0x21A5, 0x11D2, {0x8F, 0x18, 0x00, 0x00, 0xF8, 0x7A, 0x43, 0x35}};
static const IID IID_IAppointment = {0x5B43F691, 0x202C, 0x11D2, {0x8F, 0x18, 0x00, 0x00, 0xF8, 0x7A, 0x43, 0x35}};
static const IID IID_ITask = {0x37C78CE0, 0x202C, 0x11D2, {0x8F, 0x18, 0x00, 0x00, 0xF8, 0x7A, 0x43, 0x35}};
static const IID IID_IContact = {0x7F804E40, 0x2010, 0x11D2, {0x8F, 0x18, 0x00, 0x00, 0xF8, 0x7A, 0x43, 0x35}};

struct IFolder;
struct IPOutlookItemCollection;

struct IPOutlookApp : public IDispatch {
  virtual HRESULT STDMETHODCALLTYPE Logon(LONG hWnd) = 0;
  virtual HRESULT STDMETHODCALLTYPE Logoff() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDefaultFolder(int olFolder, IFolder** ppIFolder) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateItem(int olItem, IDispatch** ppPOOMItem) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetItemFromOid(LONG oid, IDispatch** ppPOOMItem) = 0;
};

struct IFolder : public IDispatch {
  virtual HRESULT STDMETHODCALLTYPE get_Items(IPOutlookItemCollection** ppolItems) = 0;
};

struct IPOutlookItemCollection : public IDispatch {
  virtual HRESULT STDMETHODCALLTYPE Add(IDispatch** ppolItem) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Count(int* pnCount) = 0;
  virtual HRESULT STDMETHODCALLTYPE Find(BSTR pwszRestriction, IDispatch** ppItem) = 0;
  virtual HRESULT STDMETHODCALLTYPE FindNext(IDispatch** ppItem) = 0;
  virtual HRESULT STDMETHODCALLTYPE Item(int iIndex, IDispatch** ppolItem) = 0;
  virtual HRESULT STDMETHODCALLTYPE Restrict(BSTR pwszRestriction, IPOutlookItemCollection** ppolItems) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_IncludeRecurrences(VARIANT_BOOL fIncludeRecurrences) = 0;
};

struct IAppointment : public IDispatch {
  virtual HRESULT STDMETHODCALLTYPE get_Subject(BSTR* pbstrSubject) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Location(BSTR* pbstrLocation) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Categories(BSTR* pbstrCategories) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Start(DATE* pst) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_End(DATE* pst) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_AllDayEvent(VARIANT_BOOL* pfAllDay) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ReminderSet(VARIANT_BOOL* pfReminderSet) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsRecurring(VARIANT_BOOL* pfIsRecurring) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Sensitivity(LONG* plSensitivity) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Oid(LONG* poid) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Subject(BSTR pwszSubject) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Location(BSTR pwszLocation) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Categories(BSTR pwszCategories) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Start(DATE st) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_End(DATE st) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_AllDayEvent(VARIANT_BOOL fAllDay) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_ReminderSet(VARIANT_BOOL fReminderSet) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Sensitivity(LONG lSensitivity) = 0;
  virtual HRESULT STDMETHODCALLTYPE Save() = 0;
  virtual HRESULT STDMETHODCALLTYPE Delete() = 0;
  virtual HRESULT STDMETHODCALLTYPE Display() = 0;
};

struct ITask : public IDispatch {
  virtual HRESULT STDMETHODCALLTYPE get_Subject(BSTR* pbstrSubject) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Categories(BSTR* pbstrCategories) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_DueDate(DATE* pdate) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Importance(LONG* plImportance) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Complete(VARIANT_BOOL* pfComplete) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Sensitivity(LONG* plSensitivity) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Oid(LONG* poid) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Subject(BSTR pwszSubject) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Categories(BSTR pwszCategories) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_DueDate(DATE date) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Importance(LONG lImportance) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Complete(VARIANT_BOOL fComplete) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Sensitivity(LONG lSensitivity) = 0;
  virtual HRESULT STDMETHODCALLTYPE Save() = 0;
  virtual HRESULT STDMETHODCALLTYPE Delete() = 0;
  virtual HRESULT STDMETHODCALLTYPE Display() = 0;
};

struct IContact : public IDispatch {
  virtual HRESULT STDMETHODCALLTYPE get_FirstName(BSTR* pbstr) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_LastName(BSTR* pbstr) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CompanyName(BSTR* pbstr) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_MobileTelephoneNumber(BSTR* pbstr) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_HomeTelephoneNumber(BSTR* pbstr) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Home2TelephoneNumber(BSTR* pbstr) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Email1Address(BSTR* pbstr) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Email2Address(BSTR* pbstr) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Email3Address(BSTR* pbstr) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Categories(BSTR* pbstr) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Birthday(DATE* pdate) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Anniversary(DATE* pdate) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Oid(LONG* poid) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_FirstName(BSTR pwsz) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_LastName(BSTR pwsz) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_CompanyName(BSTR pwsz) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_MobileTelephoneNumber(BSTR pwsz) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_HomeTelephoneNumber(BSTR pwsz) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Home2TelephoneNumber(BSTR pwsz) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Email1Address(BSTR pwsz) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Email2Address(BSTR pwsz) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Email3Address(BSTR pwsz) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Categories(BSTR pwsz) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Birthday(DATE date) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Anniversary(DATE date) = 0;
  virtual HRESULT STDMETHODCALLTYPE Save() = 0;
  virtual HRESULT STDMETHODCALLTYPE Delete() = 0;
  virtual HRESULT STDMETHODCALLTYPE Display() = 0;
};
