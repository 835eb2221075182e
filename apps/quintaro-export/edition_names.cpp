#include "apps/quintaro-export/edition_names.h"

#include <cstdio>

namespace edition {

namespace {

char FileNameCharacter(char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return c;
  return '-';
}

}  // namespace

std::string ArticleStem(int row, std::string_view fileName) {
  char number[16];
  std::snprintf(number, sizeof number, "%02d", row);
  const std::string_view name = fileName.substr(0, fileName.rfind('.'));
  std::string stem = number;
  if (name.empty()) return stem;
  stem += '-';
  for (char c : name) stem += FileNameCharacter(c);
  return stem;
}

}  // namespace edition
