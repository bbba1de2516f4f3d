// Starting other programs through the shell: Pocket Outlook or Pocket Informant, and the search application.
#pragma once
#include <windows.h>

// Each fills a SHELLEXECUTEINFO for the program that "dUsedPIM" names; the shell's result is not looked at.
void launchCalendar(HWND window);
void launchTasks(HWND window);
void launchContacts(HWND window);
// The search application with the parameter "search", whatever "dUsedPIM" holds.
void launchSearch(HWND window);

// The program of a tab: the calendar, tasks or contacts.
void launchProgramOfTab(HWND window, LONG tab);
