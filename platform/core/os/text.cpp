// Wide text helpers and the random source.
#include <cstdarg>
#include <cwctype>

#include "platform/core/system.h"
#include "platform/include/text.h"

namespace {

// Formatted text passes through one bounded sink: wsprintfW walks the format, FormatNumber turns
// integers into digits, PutPadded applies the width, and Output stores characters until this
// limit, dropping the rest. The caller's buffer needs room for the whole result or for this many
// characters. SeedRandom and RandomNumber share the state held in platform::Sys(), so ResetSystem
// restarts the sequence too.
constexpr int kFormatLimit = 1024;  // characters, terminator included

struct Output {
  LPWSTR buffer;
  int length = 0;
  void Put(WCHAR c) {
    // Stops at 1023 characters, which leaves the last place for the terminator that wsprintfW
    // writes at buffer[length].
    if (length < kFormatLimit - 1) {
      buffer[length++] = c;
    }
  }
};

void PutPadded(Output& out, const WCHAR* text, int textLength, int width, bool leftAlign,
               WCHAR pad) {
  // Measured before the sign is split off, so the sign counts towards the width: -5 with %04d gets
  // two zeros and becomes -005.
  const int padding = width > textLength ? width - textLength : 0;
  if (!leftAlign) {
    // Zero padding goes after a sign.
    if (pad == u'0' && textLength > 0 && text[0] == u'-') {
      out.Put(u'-');
      ++text;
      --textLength;
    }
    for (int i = 0; i < padding; ++i) {
      out.Put(pad);
    }
  }
  for (int i = 0; i < textLength; ++i) {
    out.Put(text[i]);
  }
  if (leftAlign) {
    for (int i = 0; i < padding; ++i) {
      // Zeros after a number would change its value, so left alignment ignores the pad character.
      out.Put(u' ');
    }
  }
}

int FormatNumber(WCHAR* digits, long long value, unsigned base, bool upper) {
  WCHAR reversed[24];
  int count = 0;
  const bool negative = value < 0;
  // Negating in unsigned arithmetic keeps the most negative value from overflowing.
  unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value)
                                          : static_cast<unsigned long long>(value);
  // Digits come out lowest first and are reversed below; testing at the end lets zero still yield
  // one digit.
  do {
    const unsigned digit = static_cast<unsigned>(magnitude % base);
    reversed[count++] =
        static_cast<WCHAR>(digit < 10 ? u'0' + digit : (upper ? u'A' : u'a') + digit - 10);
    magnitude /= base;
  } while (magnitude != 0);
  int length = 0;
  if (negative) {
    digits[length++] = u'-';
  }
  while (count > 0) {
    digits[length++] = reversed[--count];
  }
  return length;
}

}  // namespace

int wsprintfW(LPWSTR buffer, LPCWSTR format, ...) {
  if (buffer == nullptr) {
    return 0;
  }
  Output out{buffer};
  va_list arguments;
  va_start(arguments, format);
  for (const WCHAR* p = format; p != nullptr && *p != 0; ++p) {
    if (*p != u'%') {
      out.Put(*p);
      continue;
    }
    ++p;
    bool leftAlign = false;
    WCHAR pad = u' ';
    for (; *p == u'-' || *p == u'0'; ++p) {
      if (*p == u'-') {
        leftAlign = true;
      } else {
        pad = u'0';
      }
    }
    int width = 0;
    for (; *p >= u'0' && *p <= u'9'; ++p) {
      width = width * 10 + (*p - u'0');
      if (width > kFormatLimit) {
        // Capping at each digit keeps a long run of digits from overflowing the int.
        width = kFormatLimit;
      }
    }
    WCHAR digits[24];
    switch (*p) {
      case u'd':
      case u'i':
        PutPadded(out, digits, FormatNumber(digits, va_arg(arguments, int), 10, false), width,
                  leftAlign, pad);
        break;
      case u'u':
        PutPadded(out, digits, FormatNumber(digits, va_arg(arguments, unsigned), 10, false), width,
                  leftAlign, pad);
        break;
      case u'x':
      case u'X':
        PutPadded(out, digits, FormatNumber(digits, va_arg(arguments, unsigned), 16, *p == u'X'),
                  width, leftAlign, pad);
        break;
      case u'c': {
        // A character passed through the variable arguments arrives promoted to int.
        const WCHAR c = static_cast<WCHAR>(va_arg(arguments, int));
        PutPadded(out, &c, 1, width, leftAlign, u' ');
        break;
      }
      case u's': {
        const WCHAR* text = va_arg(arguments, const WCHAR*);
        if (text == nullptr) {
          text = u"(null)";
        }
        PutPadded(out, text, lstrlenW(text), width, leftAlign, u' ');
        break;
      }
      case u'%':
        out.Put(u'%');
        break;
      case 0:
        // Steps back so that the loop's own ++p lands on the terminator again instead of running
        // past it.
        --p;  // a lone % at the end
        break;
      default:
        // An unknown conversion is copied as it stands and takes no argument.
        out.Put(u'%');
        out.Put(*p);
        break;
    }
  }
  va_end(arguments);
  buffer[out.length] = 0;
  return out.length;
}

WCHAR towupper(WCHAR character) {
  if (character >= u'a' && character <= u'z') {
    return static_cast<WCHAR>(character - u'a' + u'A');
  }
  if (character < 0x80) {
    return character;
  }
  // Beyond ASCII the result depends on the C locale in force.
  return static_cast<WCHAR>(std::towupper(static_cast<wint_t>(character)) & 0xFFFF);
}

std::size_t mbstowcs(WCHAR* destination, const char* source, std::size_t count) {
  std::size_t written = 0;
  while (written < count && source[written] != 0) {
    // Going through unsigned char prevents sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9.
    destination[written] = static_cast<WCHAR>(static_cast<unsigned char>(source[written]));
    ++written;
  }
  return written;
}

int lstrlenW(LPCWSTR text) {
  int length = 0;
  // A null text counts as empty.
  while (text != nullptr && text[length] != 0) {
    ++length;
  }
  return length;
}

// The destination must hold the source and its terminator; neither pointer may be null.
LPWSTR lstrcpyW(LPWSTR destination, LPCWSTR source) {
  int i = 0;
  for (; source[i] != 0; ++i) {
    destination[i] = source[i];
  }
  destination[i] = 0;
  return destination;
}

void SeedRandom(DWORD seed) { platform::Sys().randomState = seed; }

int RandomNumber() {
  // A linear congruential generator; its high bits are well spread, and
  // bits 16 to 30 give a number uniform over 0 to 32767.
  std::uint32_t& state = platform::Sys().randomState;
  // Unsigned arithmetic wraps modulo 2^32. From state 1 this gives 1103527590, and the number
  // returned is 16838.
  state = state * 1103515245u + 12345u;
  return static_cast<int>((state >> 16) & 0x7FFF);
}
