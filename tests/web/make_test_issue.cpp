// Writes the end-to-end tests' small issue into a folder, for the browser test
// to hand to the page as the person's own files: make_test_issue FOLDER.
#include <cstdio>
#include <exception>

#include "tests/e2e/test_issue.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make_test_issue FOLDER\n", stderr);
    return 2;
  }
  try {
    e2e::BuildTestIssue(argv[1]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_test_issue: %s\n", error.what());
    return 1;
  }
  return 0;
}
