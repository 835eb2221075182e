#include "archive/name_match.h"

#include <gtest/gtest.h>

#include "tests/support/fake_host.h"

namespace {

struct WildCase {
  const char* a;
  const char* b;
  bool matches;
};

TEST(MatchWildTest, Cases) {
  const WildCase cases[] = {
      {"", "", true},
      {"", "*", true},
      {"", "**", true},
      {"*", "", true},
      {"", "*A", false},
      {"", "?", false},
      {"?", "", false},
      {"*", "??", false},  // "?" is tested first: the star counts as one character
      {"*X", "?X", true},
      {"A*B*C", "AXXBYYC", true},
      {"AXXBYYC", "A*B*C", true},
      {"A*B", "A", false},
      {"A*", "A", true},
      {"*", "ANYTHING", true},
      {"*C", "ABC", true},
      {"*C", "ABD", false},
      {"A?C", "abc", true},
      {"abc", "ABD", false},
      {"AB", "ABC", false},
      {"ABC", "AB", false},
      {"A*C*", "ABCDEC", true},
  };
  for (const WildCase& c : cases) {
    EXPECT_EQ(archive::MatchWild(c.a, c.b), c.matches) << '"' << c.a << "\" vs \"" << c.b << '"';
  }
}

struct NameCase {
  const char* pattern;
  const char* name;
  bool matches;
};

TEST(MatchNameTest, ComparesFullDosPathsIn83Form) {
  fake_host::Reset();
  const NameCase cases[] = {
      {"CREDITS.TXT", "credits.txt", true},
      {"CREDITS.TXT", "CREDITS", false},
      {"LONGFILENAME.TXT", "LONGFILEXYZ.TXT", true},
      {"CREDITS.TXT", "CREDITS.TXTX", true},
      {"CREDITS.TXT", "TEXT/CREDITS.TXT", false},   // "/" is part of the name: TEXT/CRE
      {"CREDITS.TXT", "TEXT\\CREDITS.TXT", false},  // other directory
      {"TEXT\\CREDITS.TXT", "text\\credits.txt", true},
      {"CREDITS.TXT", ".\\CREDITS.TXT", true},
      {"CREDITS.TXT", "C:CREDITS.TXT", true},
      {"CREDITS.TXT", "\\QUINTARO\\CREDITS.TXT", true},
      {"CREDITS.TXT", "D:CREDITS.TXT", false},
      {"*.TXT", "NEWS.TXT", true},
      {"*.TXT", "NEWS.DOC", false},
      {"N?WS.*", "NEWS.DOC", true},
      {"*.*", "README", true},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(archive::MatchName(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
  }
}

}  // namespace
