#include "tools/gfx/png_io.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace tools {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

FileHandle OpenFile(const std::filesystem::path& path, const char* mode) {
  FileHandle file(std::fopen(path.c_str(), mode));
  if (!file) throw std::runtime_error("cannot open " + path.string());
  return file;
}

void CheckImage(const IndexedImage& image) {
  if (image.width == 0 || image.height == 0 ||
      image.pixels.size() != std::size_t{image.width} * image.height) {
    throw std::runtime_error("image size does not match its pixels");
  }
  if (image.palette.empty() || image.palette.size() > 768 || image.palette.size() % 3 != 0) {
    throw std::runtime_error("a palette holds 1 to 256 colours");
  }
  const std::size_t colours = image.palette.size() / 3;
  if (std::ranges::any_of(image.pixels, [colours](std::uint8_t p) { return p >= colours; })) {
    throw std::runtime_error("a pixel's index lies past the palette");
  }
}

// libpng reports errors by longjmp to the setjmp of the calling function. The
// two functions below own no C++ object that the jump could skip; the message
// travels in `error`, which the caller owns.
[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
  *static_cast<std::string*>(png_get_error_ptr(png)) = message;
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

bool ReadPng(std::FILE* file, IndexedImage& image, std::string& error) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    error = "out of memory";
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  png_colorp colours = nullptr;
  int colourCount = 0;
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE ||
      png_get_PLTE(png, info, &colours, &colourCount) == 0) {
    png_error(png, "not a palette PNG");
  }
  if (width > 0xFFFF || height > 0xFFFF) {
    png_error(png, "wider or taller than 65535 pixels");
  }
  png_set_packing(png);  // 1, 2 and 4-bit indices to one byte each
  png_read_update_info(png, info);

  image.width = static_cast<std::uint16_t>(width);
  image.height = static_cast<std::uint16_t>(height);
  image.pixels.assign(std::size_t{width} * height, 0);
  image.palette.clear();
  for (int i = 0; i < colourCount; ++i) {
    image.palette.insert(image.palette.end(), {colours[i].red, colours[i].green, colours[i].blue});
  }
  for (png_uint_32 row = 0; row < height; ++row) {
    png_read_row(png, image.pixels.data() + std::size_t{row} * width, nullptr);
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

bool WritePng(std::FILE* file, const IndexedImage& image, std::string& error) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    error = "out of memory";
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colours[256];
  const int colourCount = static_cast<int>(image.palette.size() / 3);
  for (int i = 0; i < colourCount; ++i) {
    colours[i] = {image.palette[i * 3], image.palette[i * 3 + 1], image.palette[i * 3 + 2]};
  }
  png_set_PLTE(png, info, colours, colourCount);
  png_write_info(png, info);
  for (std::size_t row = 0; row < image.height; ++row) {
    png_write_row(png, image.pixels.data() + row * image.width);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

IndexedImage ReadIndexedPng(const std::filesystem::path& path) {
  const FileHandle file = OpenFile(path, "rb");
  IndexedImage image;
  std::string error;
  if (!ReadPng(file.get(), image, error)) throw std::runtime_error(path.string() + ": " + error);
  return image;
}

void WriteIndexedPng(const std::filesystem::path& path, const IndexedImage& image) {
  CheckImage(image);
  FileHandle file = OpenFile(path, "wb");
  std::string error;
  if (!WritePng(file.get(), image, error)) throw std::runtime_error(path.string() + ": " + error);
  if (std::fclose(file.release()) != 0) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace tools
