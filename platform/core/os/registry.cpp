// The player's stored choices as small text files of `name = value` lines,
// one file a key, in the player's configuration folder.
#include "platform/include/registry.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/os/folders.h"
#include "platform/core/system.h"

// Keeps DWORD values behind registry-style calls, with a text file for each key. Opening a key
// only records its file path in a RegistryKey that Sys().openKeys owns; the handle given out is
// that object's address, and queries, sets and closes look it up there first. A query parses the
// file anew, while a set reads it again during a storage replacement, rewrites the text with one
// value changed and commits it. No values are cached between calls, so a change made elsewhere
// shows at the next query.
struct RegistryKey {
  std::string path;  // the key's file; empty for the root
};

namespace platform {

// Blanks, '=' and '#' are refused, so a line that WithValue writes splits at its first equals sign
// and reads back under the same name.
bool IsValueName(const std::string& name) {
  if (name.empty()) {
    return false;
  }
  for (char c : name) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                         (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    if (!allowed) {
      return false;
    }
  }
  return true;
}

}  // namespace platform

namespace {

// The root key: only its address is used, the handle HKEY_CURRENT_USER.
RegistryKey currentUser;

// A key's file is read whole; a larger one counts as damaged.
constexpr std::size_t kLargestFile = 64 * 1024;

// The handle is only compared as an address, never dereferenced, so an unknown one gives null.
// OpenKey never enters the root here, so values can't be read from or set on HKEY_CURRENT_USER
// itself.
RegistryKey* Lookup(HKEY key) {
  const auto& open = platform::Sys().openKeys;
  const auto found = open.find(key);
  return found != open.end() ? found->second.get() : nullptr;
}

using Store = platform::NameValueText;
using StoreLine = platform::NameValueLine;

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) {
    return "";
  }
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A value: plain decimal digits, up to the largest DWORD.
std::optional<DWORD> Number(const std::string& digits) {
  std::uint64_t value = 0;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, value);
  // All of the text must be used up: "12x" stops early and is refused. 4294967295 passes;
  // 4294967296 still fits the 64 bits but fails the range test, and a number too long even for
  // those sets error.
  if (digits.empty() || digits[0] == '+' || error != std::errc() || stop != end ||
      value > 0xFFFFFFFFu) {
    return std::nullopt;
  }
  return static_cast<DWORD>(value);
}

// Keeps the raw text in every case, so that a rewrite can carry the line over. Blank and '#' lines
// return without a name or value; "depth = 3" gives depth and 3; "depth = x" is marked unreadable.
StoreLine ReadLine(const std::string& text) {
  StoreLine line;
  line.text = text;
  const std::string trimmed = Trim(text);
  if (trimmed.empty() || trimmed[0] == '#') {
    return line;
  }
  const auto equals = trimmed.find('=');
  const std::string name = equals == std::string::npos ? "" : Trim(trimmed.substr(0, equals));
  const std::optional<DWORD> value =
      equals == std::string::npos ? std::nullopt : Number(Trim(trimmed.substr(equals + 1)));
  if (!platform::IsValueName(name) || !value) {
    line.readable = false;
    return line;
  }
  line.name = name;
  line.value = value;
  return line;
}

// The key's file as it is now; a missing file is an empty store.
Store ReadStore(const std::string& path) {
  std::string bytes;
  switch (platform::CurrentStorage().ReadWhole(path, kLargestFile, &bytes)) {
    case platform::Storage::ReadResult::Read:
      return platform::ParseNameValues(bytes);
    case platform::Storage::ReadResult::Missing:
      return Store{};
    default:
      // A file too large or unreadable counts as damaged rather than empty; a query finds no value
      // in it.
      return Store{{}, true};
  }
}

// The file of the key Software\Tirvo\NAME; nothing for any other key.
std::optional<std::string> KeyFile(HKEY root, LPCWSTR subKey) {
  if (root != HKEY_CURRENT_USER || subKey == nullptr) {
    return std::nullopt;
  }
  const std::u16string path = platform::ToU16(subKey);
  const std::u16string prefix = u"software\\tirvo\\";
  if (path.size() <= prefix.size()) {
    return std::nullopt;
  }
  std::string name;
  for (std::size_t i = 0; i < path.size(); ++i) {
    char16_t c = path[i];
    if (c >= u'A' && c <= u'Z') {
      c = static_cast<char16_t>(c - u'A' + u'a');
    }
    if (i < prefix.size()) {
      if (c != prefix[i]) {
        return std::nullopt;
      }
      continue;
    }
    // Letters are lowered by now, so spellings that differ only in case share one file. Dots,
    // slashes and further backslashes are refused, which keeps the file directly in the
    // configuration folder.
    if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-')) {
      return std::nullopt;
    }
    name += static_cast<char>(c);
  }
  return platform::UserConfigFolder() + "/" + name + ".conf";
}

LONG OpenKey(HKEY root, LPCWSTR subKey, bool create, HKEY* key, DWORD* disposition) {
  if (key == nullptr) {
    return ERROR_INVALID_PARAMETER;
  }
  *key = nullptr;
  const std::optional<std::string> path = KeyFile(root, subKey);
  if (!path) {
    return ERROR_ACCESS_DENIED;
  }
  const bool exists = platform::CurrentStorage().IsRegularFile(*path);
  if (!exists && !create) {
    return ERROR_FILE_NOT_FOUND;
  }
  if (disposition != nullptr) {
    *disposition = exists ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
  }
  // No file is made here, even for a created key: it appears with the first value saved, and until
  // then a further create reports a new key again. Each open makes its own object, so two handles
  // to one key are closed separately.
  auto opened = std::make_shared<RegistryKey>(RegistryKey{*path});
  *key = opened.get();
  platform::Sys().openKeys.emplace(*key, std::move(opened));
  return ERROR_SUCCESS;
}

// Builds the whole new text. The first line with the name takes the new value and later duplicates
// are dropped: setting a to 5 in "a = 1, b = 2, a = 3", one per line, leaves "a = 5" and "b = 2".
// A name not yet there goes at the end.
std::string WithValue(const Store& store, const std::string& name, DWORD value) {
  const std::string line = name + " = " + std::to_string(value);
  std::string text;
  bool placed = false;
  for (const StoreLine& old : store.lines) {
    if (store.damaged) {
      // Nothing of a damaged file was read: its lines stay, as comments.
      const bool comment = Trim(old.text).empty() || Trim(old.text)[0] == '#';
      text += (comment ? "" : "# ") + old.text + "\n";
    } else if (old.name == name) {
      if (!placed) {
        text += line + "\n";
        placed = true;
      }
    } else {
      text += old.text + "\n";
    }
  }
  if (!placed) {
    text += line + "\n";
  }
  return text;
}

// Puts the value into the key's file, as it is now: the file is read again
// while the save holds the player's folder, so a value another game saved
// meanwhile is kept. A file that can't be read whole as text is left as it
// is, byte for byte, and standard error says why.
bool SaveValue(const std::string& path, const std::string& name, DWORD value) {
  platform::Storage& storage = platform::CurrentStorage();
  // The folder must exist before the replacement starts, since the temporary file is made inside
  // it.
  if (!storage.MakeFolder(path.substr(0, path.find_last_of('/')))) {
    return false;
  }
  const std::unique_ptr<platform::Storage::Replacement> file = storage.StartReplacing(path, 0666);
  if (!file) {
    return false;
  }
  std::string bytes;
  const char* refusal = nullptr;
  switch (storage.ReadWhole(path, kLargestFile, &bytes)) {
    case platform::Storage::ReadResult::Read:
      // ParseNameValues gives no lines for such bytes, so going on would replace the file with the
      // new value alone.
      if (bytes.find('\0') != std::string::npos) {
        refusal = "holds a NUL byte";
      }
      break;
    case platform::Storage::ReadResult::Missing:
      break;
    // Only the beginning of the file is in bytes now; a rewrite from it would cut off the rest.
    case platform::Storage::ReadResult::TooLarge:
      refusal = "is over 64 KiB";
      break;
    case platform::Storage::ReadResult::Unreadable:
      return false;  // the storage has said why
  }
  if (refusal != nullptr) {
    std::fprintf(stderr, "tirvo: %s %s, which the game does not read; it is not written over\n",
                 path.c_str(), refusal);
    return false;
  }
  const std::string text = WithValue(platform::ParseNameValues(bytes), name, value);
  // Commit runs only after a full write; otherwise the replacement is dropped and the old file
  // stays.
  return file->Write(text.data(), text.size()) && file->Commit();
}

}  // namespace

const HKEY HKEY_CURRENT_USER = &currentUser;

LONG RegOpenKeyExW(HKEY root, LPCWSTR subKey, DWORD, REGSAM, HKEY* key) {
  return OpenKey(root, subKey, false, key, nullptr);
}

LONG RegCreateKeyExW(HKEY root, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM, SECURITY_ATTRIBUTES*,
                     HKEY* key, DWORD* disposition) {
  return OpenKey(root, subKey, true, key, disposition);
}

LONG RegQueryValueExW(HKEY key, LPCWSTR name, DWORD*, DWORD* type, BYTE* data, DWORD* size) {
  RegistryKey* opened = Lookup(key);
  if (opened == nullptr || name == nullptr || (data != nullptr && size == nullptr)) {
    return ERROR_INVALID_PARAMETER;
  }
  const Store store = ReadStore(opened->path);
  const std::string wanted = platform::ToUtf8(platform::ToU16(name));
  std::optional<DWORD> value;
  if (!store.damaged) {
    for (const StoreLine& line : store.lines) {
      // The first of several lines with the same name wins, matching the place where WithValue
      // puts a new value.
      if (line.name == wanted && !value) {
        value = line.value;
      }
    }
  }
  if (!value) {
    return ERROR_FILE_NOT_FOUND;
  }
  if (type != nullptr) {
    *type = REG_DWORD;
  }
  // A short buffer gets the needed size back and no data. With null data, a caller can ask for the
  // type and size alone.
  if (data != nullptr && *size < sizeof(DWORD)) {
    *size = sizeof(DWORD);
    return ERROR_MORE_DATA;
  }
  if (data != nullptr) {
    for (std::size_t i = 0; i < sizeof(DWORD); ++i) {
      // The lowest byte goes first whatever the machine's order: 0x01020304 is stored as 04 03 02
      // 01. RegSetValueExW puts it together the same way.
      data[i] = static_cast<BYTE>(*value >> (8 * i));
    }
  }
  if (size != nullptr) {
    *size = sizeof(DWORD);
  }
  return ERROR_SUCCESS;
}

LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
  RegistryKey* opened = Lookup(key);
  if (opened == nullptr || name == nullptr || type != REG_DWORD || data == nullptr ||
      size != sizeof(DWORD)) {
    return ERROR_INVALID_PARAMETER;
  }
  const std::string valueName = platform::ToUtf8(platform::ToU16(name));
  if (!platform::IsValueName(valueName)) {
    return ERROR_INVALID_PARAMETER;
  }
  DWORD value = 0;
  for (std::size_t i = 0; i < sizeof(DWORD); ++i) {
    value |= static_cast<DWORD>(data[i]) << (8 * i);
  }
  const bool written = SaveValue(opened->path, valueName, value);
  platform::RecordEffect("option " + valueName + " " + std::to_string(value) +
                         (written ? "" : " fail"));
  return written ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

// Closing writes nothing, since each set has already committed its value. It drops the map's
// reference, and Lookup then no longer finds the handle.
LONG RegCloseKey(HKEY key) {
  RegistryKey* opened = Lookup(key);
  if (opened == nullptr) {
    return ERROR_INVALID_PARAMETER;
  }
  platform::Sys().openKeys.erase(opened);
  return ERROR_SUCCESS;
}

namespace platform {

NameValueText ParseNameValues(const std::string& bytes) {
  NameValueText store;
  if (bytes.find('\0') != std::string::npos) {
    store.damaged = true;
    return store;
  }
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) {
      end = bytes.size();
    }
    std::string text = bytes.substr(start, end - start);
    // Drops the CR of a CRLF ending; WithValue then writes the line back with LF alone.
    if (!text.empty() && text.back() == '\r') {
      text.pop_back();
    }
    store.lines.push_back(ReadLine(text));
    // One unreadable line marks the whole store damaged, but parsing goes on, because WithValue
    // needs every line to keep it as a comment.
    store.damaged = store.damaged || !store.lines.back().readable;
    // For a last line without a newline this steps past the size and ends the loop. "a = 1" gives
    // one line with or without its newline.
    start = end + 1;
  }
  return store;
}

}  // namespace platform
