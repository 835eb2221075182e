// Writes the end-to-end tests' small issue into a folder, for the browser test
// to hand to the page as the person's own files, and, given an archive's name
// too, the same issue as archive sites hand it out (one folder, names in lower
// case, deflated): make_test_issue FOLDER [ARCHIVE].
#include <cstdio>
#include <exception>

#include "tests/e2e/test_issue.h"
#include "tests/support/issue_zip.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fputs("usage: make_test_issue FOLDER [ARCHIVE]\n", stderr);
    return 2;
  }
  try {
    e2e::BuildTestIssue(argv[1]);
    if (argc == 3) test_support::ZipFolder(argv[1], argv[2], "mag/");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_test_issue: %s\n", error.what());
    return 1;
  }
  return 0;
}
