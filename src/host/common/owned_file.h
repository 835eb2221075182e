// Files of the host's own file system held by an owner, which closes them when
// it goes, and the one way to make a file that must not replace anything.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>

namespace host {

struct CloseOwnedFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using OwnedFile = std::unique_ptr<std::FILE, CloseOwnedFile>;

// A new file at `path`, open for writing bytes; none when anything of that name
// exists already (a file, a folder, even a link to nowhere) or it cannot be
// made. The look and the making are one step ("x": O_CREAT | O_EXCL), so a file
// that appeared after its name was chosen is never written into, and no link
// is followed to a file somewhere else.
inline OwnedFile CreateNewFile(const std::filesystem::path& path) {
  return OwnedFile(std::fopen(path.c_str(), "wbx"));
}

}  // namespace host
