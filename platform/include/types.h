// Basic types, handles and helper macros shared by every platform service.
#pragma once

#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using BOOL = int;
using ATOM = WORD;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = std::uint32_t;  // 0x00BBGGRR

// Text is 16-bit throughout.
using WCHAR = char16_t;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};

struct POINT {
  LONG x;
  LONG y;
};

struct SIZE {
  LONG cx;
  LONG cy;
};

// Security descriptions the file, registry and process calls take; the game
// always passes null, and the platform never looks inside one.
struct SECURITY_ATTRIBUTES;

// Drawing objects. Each kind is a type of its own, so that a font cannot be
// passed where a brush is wanted, and each is a GdiObject, which the calls
// that take any object accept (SelectObject, DeleteObject, GetObjectW). Only
// the platform makes them, and what they hold is the platform's business.
struct GdiObject {
  enum class Kind { Font, Bitmap, Brush, Pen };
  virtual ~GdiObject() = default;
  Kind kind;
  bool stock = false;
  int selectedCount = 0;  // how many device contexts hold it now

 protected:
  explicit GdiObject(Kind k) : kind(k) {}
};
// The type of one kind of object.
template <GdiObject::Kind objectKind>
struct GdiObjectOf : GdiObject {
 protected:
  GdiObjectOf() : GdiObject(objectKind) {}
};
using GdiFont = GdiObjectOf<GdiObject::Kind::Font>;
using GdiBitmap = GdiObjectOf<GdiObject::Kind::Bitmap>;
using GdiBrush = GdiObjectOf<GdiObject::Kind::Brush>;
using GdiPen = GdiObjectOf<GdiObject::Kind::Pen>;

// Handles are pointers to platform objects that game code never looks into.
struct WindowObject;
struct ModuleObject;
struct DeviceContext;
struct MenuObject;
struct AcceleratorTable;
struct IconObject;
struct ResourceEntry;

using HWND = WindowObject*;
using HINSTANCE = ModuleObject*;
using HMODULE = ModuleObject*;
using HDC = DeviceContext*;
using HGDIOBJ = GdiObject*;
using HFONT = GdiFont*;
using HBITMAP = GdiBitmap*;
using HBRUSH = GdiBrush*;
using HPEN = GdiPen*;
using HMENU = MenuObject*;
using HACCEL = AcceleratorTable*;
using HICON = IconObject*;
using HCURSOR = IconObject*;
using HRSRC = const ResourceEntry*;
using HGLOBAL = const void*;
using HANDLE = void*;

inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));

constexpr WORD LOWORD(std::uintptr_t value) { return static_cast<WORD>(value & 0xFFFF); }
constexpr WORD HIWORD(std::uintptr_t value) { return static_cast<WORD>((value >> 16) & 0xFFFF); }
constexpr WPARAM MAKEWPARAM(WORD low, WORD high) {
  return static_cast<WPARAM>(low) | (static_cast<WPARAM>(high) << 16);
}
constexpr LPARAM MAKELPARAM(WORD low, WORD high) {
  return static_cast<LPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}

constexpr COLORREF RGB(BYTE red, BYTE green, BYTE blue) {
  return static_cast<COLORREF>(red) | (static_cast<COLORREF>(green) << 8) |
         (static_cast<COLORREF>(blue) << 16);
}
constexpr BYTE GetRValue(COLORREF color) { return static_cast<BYTE>(color & 0xFF); }
constexpr BYTE GetGValue(COLORREF color) { return static_cast<BYTE>((color >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF color) { return static_cast<BYTE>((color >> 16) & 0xFF); }

// A resource named by number rather than by text.
inline LPCWSTR MAKEINTRESOURCEW(WORD number) {
  return reinterpret_cast<LPCWSTR>(static_cast<std::uintptr_t>(number));
}
inline bool IS_INTRESOURCE(LPCWSTR name) {
  return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0;
}

// Entry point of the program, written by the game; the platform's start-up
// code calls it once the platform is ready.
int WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPWSTR commandLine, int showCommand);
