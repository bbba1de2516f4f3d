// Resource identifiers of the plug-in Norvane.dll (bitmaps, icons, menus, dialogs), shared by its code and script.
#pragma once

// Icons of the calendar and tasks views' lines.
#define IDI_REMINDER 109
#define IDI_PRIVATE 110
#define IDI_HIGH_IMPORTANCE 111
#define IDI_LOW_IMPORTANCE 130

// Counter glyphs of the calendar view's day separators (10 x 10).
#define IDB_APPOINTMENT_GLYPH 152
#define IDB_TASK_GLYPH 153
