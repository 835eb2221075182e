#include "host/common/png_writer.h"

#include <png.h>

#include <cstdio>
#include <system_error>

namespace host {

bool WritePng(const std::filesystem::path& path, const RgbImage& image, PngFile file) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 3) {
    return false;
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  // "x" opens with O_EXCL, which fails on any entry of that name, links
  // included.
  std::FILE* out = std::fopen(path.c_str(), file == PngFile::New ? "wbx" : "wb");
  if (out == nullptr) return false;
  bool written =
      png_image_write_to_stdio(&png, out, 0, image.pixels.data(), image.width * 3, nullptr) != 0;
  png_image_free(&png);
  written = std::fclose(out) == 0 && written;
  if (!written) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
  return written;
}

}  // namespace host
