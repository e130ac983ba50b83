// A row of a table of test cases, named: gtest prints the name for a failing
// case rather than the row's bytes.
#pragma once

#include <ostream>

namespace testing_support {

// The first member of a case; the rest of the row follows it in the derived
// struct, and a row is written as before: {"name", ...}.
struct NamedCase {
  const char* name;

  friend std::ostream& operator<<(std::ostream& os, const NamedCase& c) { return os << c.name; }
};

}  // namespace testing_support
