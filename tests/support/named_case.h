// A row of a table of test cases, named: gtest prints the name for a failing
// case rather than the row's bytes.
#pragma once

#include <ostream>

namespace testing_support {

// The base of a case struct; the rest of the row follows in the derived
// struct, and a row is written as before: {"name", ...}.
struct NamedCase {
  // Not explicit, so that the name opens the row; being a constructor rather
  // than a bare member, it needs no braces of its own there.
  NamedCase(const char* caseName) : name(caseName) {}

  const char* name;

  friend std::ostream& operator<<(std::ostream& os, const NamedCase& c) { return os << c.name; }
};

}  // namespace testing_support
