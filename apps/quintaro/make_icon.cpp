// Writes the reader's icon as a PNG of the given size: make_icon OUT.png SIZE.
#include <cstdio>
#include <cstdlib>

#include "apps/quintaro/icon.h"
#include "host/common/png_writer.h"

int main(int argc, char** argv) {
  const int size = argc == 3 ? std::atoi(argv[2]) : 0;
  if (size < 16 || size > 1024) {
    std::fputs("usage: make_icon OUT.png SIZE (16-1024)\n", stderr);
    return 2;
  }
  if (!host::WritePng(argv[1], quintaro::DrawIcon(size))) {
    std::fprintf(stderr, "make_icon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
