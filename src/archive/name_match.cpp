#include "archive/name_match.h"

#include "platform/ascii_case.h"
#include "platform/bounded_string.h"
#include "platform/dos_names.h"

namespace archive {

namespace {

// The split extension keeps its dot; the comparison does not.
std::string_view Extension(const platform::PathParts& parts) {
  std::string_view extension = parts.extension;
  if (!extension.empty() && extension[0] == '.') extension.remove_prefix(1);
  return extension;
}

// True when some rest of `stars` behind its "*" (position i) matches a rest of
// `other` that starts at j or later and is not empty.
bool MatchStarRest(std::string_view stars, std::size_t i, std::string_view other, std::size_t j) {
  for (std::size_t k = j; k < other.size(); ++k) {
    if (MatchWild(stars.substr(i), other.substr(k))) return true;
  }
  return false;
}

std::size_t SkipStars(std::string_view text, std::size_t i) {
  while (i < text.size() && text[i] == '*') ++i;
  return i;
}

}  // namespace

bool MatchWild(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  bool ok = true;
  if (a.empty() && !b.empty()) ok = b[0] == '*';
  if (b.empty() && !a.empty()) ok = a[0] == '*';

  while (ok && i < a.size() && j < b.size()) {
    if (a[i] == '?' || b[j] == '?') {
      ++i;
      ++j;
    } else if (a[i] == '*' || b[j] == '*') {
      // The text holding the star moves past it; the other one is tried from
      // here on, one starting character after another.
      const bool starInA = a[i] == '*';
      std::string_view stars = starInA ? a : b;
      std::string_view other = starInA ? b : a;
      std::size_t& s = starInA ? i : j;
      std::size_t& o = starInA ? j : i;
      ++s;
      if (s == stars.size() || MatchStarRest(stars, s, other, o)) {
        i = a.size();
        j = b.size();
      } else {
        ok = false;
      }
    } else if (platform::UpperAscii(a[i]) == platform::UpperAscii(b[j])) {
      ++i;
      ++j;
    } else {
      ok = false;
    }
  }
  if (i >= a.size() && SkipStars(b, j) < b.size()) ok = false;
  if (j >= b.size() && SkipStars(a, i) < a.size()) ok = false;
  return ok;
}

bool MatchName(std::string_view pattern, std::string_view name) {
  const platform::PathParts p = platform::SplitPath(platform::ExpandPath(pattern));
  const platform::PathParts n = platform::SplitPath(platform::ExpandPath(name));
  if (!MatchWild(p.name, n.name)) return false;
  if (!MatchWild(Extension(p), Extension(n))) return false;
  return p.directory == n.directory;
}

}  // namespace archive
