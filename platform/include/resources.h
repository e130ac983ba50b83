// The game's resources (strings, menus, accelerators, dialogs, icons) and the
// calls that load them.
#pragma once

#include "platform/include/types.h"

struct MSG;

// Resource types, as the number an entry of the resource table holds.
enum ResourceType : WORD {
  RESOURCE_TYPE_MENU = 4,
  RESOURCE_TYPE_DIALOG = 5,
  RESOURCE_TYPE_STRING = 6,
  RESOURCE_TYPE_ACCELERATOR = 9,
  RESOURCE_TYPE_RCDATA = 10,
  RESOURCE_TYPE_GROUP_ICON = 14,
};
// The same types as the name FindResourceW takes.
#define RT_MENU MAKEINTRESOURCEW(RESOURCE_TYPE_MENU)
#define RT_DIALOG MAKEINTRESOURCEW(RESOURCE_TYPE_DIALOG)
#define RT_STRING MAKEINTRESOURCEW(RESOURCE_TYPE_STRING)
#define RT_ACCELERATOR MAKEINTRESOURCEW(RESOURCE_TYPE_ACCELERATOR)
#define RT_RCDATA MAKEINTRESOURCEW(RESOURCE_TYPE_RCDATA)
#define RT_GROUP_ICON MAKEINTRESOURCEW(RESOURCE_TYPE_GROUP_ICON)

// One resource of the game: its type, its number, its language and data.
// Strings: data is the zero-terminated text. Dialogs: a DLGTEMPLATE.
// Menus: a MENUTEMPLATE. Accelerators and RCDATA: little-endian 16-bit words.
// Icons: an ICONGROUP.
struct ResourceEntry {
  WORD type;
  WORD id;
  WORD language;
  const void* data;
  DWORD size;
};

// The table the game's resources/ folder defines.
extern const ResourceEntry GameResources[];
extern const int GameResourceCount;

// Menu item flags.
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_SEPARATOR = 0x0800;

struct MENUITEMTEMPLATE {
  LPCWSTR text;  // with & before the mnemonic; null for a separator
  WORD command;
  UINT flags;
};

struct MENUPOPUPTEMPLATE {
  LPCWSTR text;
  const MENUITEMTEMPLATE* items;
  int itemCount;
};

struct MENUTEMPLATE {
  const MENUPOPUPTEMPLATE* popups;
  int popupCount;
};

// One image of an icon: 4 bits a pixel, 16 colours; pixels are given as rows
// of hexadecimal digits, one digit a pixel, each an index into the palette.
// Index 0 is transparent.
struct ICONIMAGE {
  int width;
  int height;
  const COLORREF* palette;  // 16 colours
  const char* const* rows;  // height rows of width digits
};

struct ICONGROUP {
  const ICONIMAGE* images;
  int imageCount;
};

// Accelerator flags.
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FNOINVERT = 0x02;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;
constexpr BYTE FEND_OF_TABLE = 0x80;

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
DWORD SizeofResource(HMODULE module, HRSRC resource);
// Copies string resource id into the buffer (at most size - 1 characters);
// returns its length, 0 when there is no such string.
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int size);
HACCEL LoadAcceleratorsW(HINSTANCE instance, LPCWSTR name);
// Sends WM_COMMAND to the window when the key press matches an entry.
int TranslateAcceleratorW(HWND window, HACCEL table, MSG* message);
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
// Sets or clears the check mark of an item found by command; returns the old state.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
