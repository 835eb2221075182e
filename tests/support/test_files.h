// Files for tests: a temporary folder that cleans up after itself, and reading
// a file back whole.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace test_support {

// A folder of its own under the system's temporary directory, made with a
// unique name (so tests running side by side never share one) and removed with
// everything in it when the object goes.
class TempFolder {
 public:
  explicit TempFolder(std::string_view stem = "quintaro-test") {
    std::string pattern = (std::filesystem::temp_directory_path() / stem).string() + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    path_ = pattern;
  }
  ~TempFolder() {
    if (previous_) std::filesystem::current_path(*previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

  // Makes the folder the current directory until the object goes.
  void Enter() {
    if (!previous_) previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }

  // Writes `bytes` to `relativePath` below the folder, making its directories.
  void Write(const std::filesystem::path& relativePath, std::string_view bytes) const {
    const std::filesystem::path file = path_ / relativePath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  void MakeDirectory(const std::filesystem::path& relativePath) const {
    std::filesystem::create_directories(path_ / relativePath);
  }

 private:
  std::filesystem::path path_;
  std::optional<std::filesystem::path> previous_;
};

// The whole file as bytes in a string; empty when it cannot be read.
inline std::string ReadFileText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

}  // namespace test_support
