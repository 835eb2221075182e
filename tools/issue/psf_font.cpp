#include "tools/issue/psf_font.h"

#include <zlib.h>

#include <map>
#include <stdexcept>

#include "platform/code_page_437.h"

namespace tools::issue {
namespace {

// PSF1: 2-byte magic, mode, glyph height; 8 pixels wide; 256 or 512 glyphs;
// the Unicode table lists 16-bit code points per glyph, FFFEh opens a
// sequence, FFFFh ends the glyph's list.
constexpr std::uint8_t kPsf1Magic[2] = {0x36, 0x04};
constexpr std::uint8_t kPsf1Has512 = 0x01;
constexpr std::uint8_t kPsf1HasTable = 0x02;
constexpr std::uint8_t kPsf1HasSequences = 0x04;
// PSF2: 4-byte magic, then 32-bit version, header size, flags, glyph count,
// bytes per glyph, height, width; the table lists UTF-8 characters, FEh opens
// a sequence, FFh ends the glyph's list.
constexpr std::uint8_t kPsf2Magic[4] = {0x72, 0xB5, 0x4A, 0x86};
constexpr std::uint32_t kPsf2HasTable = 0x01;

struct Layout {
  std::size_t glyphStart = 0;
  std::size_t glyphCount = 0;
  std::size_t glyphBytes = 0;
  int width = 0;
  int height = 0;
  std::size_t tableStart = 0;
  bool utf8Table = false;
};

class Reader {
 public:
  Reader(std::span<const std::uint8_t> bytes, const std::string& name)
      : bytes_(bytes), name_(name) {}
  [[noreturn]] void Fail(const std::string& what) const {
    throw std::runtime_error(name_ + ": " + what);
  }
  std::uint8_t Byte(std::size_t at) const {
    if (at >= bytes_.size()) Fail("damaged font (ends early)");
    return bytes_[at];
  }
  std::uint32_t Word32(std::size_t at) const {
    return Byte(at) | Byte(at + 1) << 8 | Byte(at + 2) << 16 | std::uint32_t{Byte(at + 3)} << 24;
  }
  std::size_t size() const { return bytes_.size(); }

 private:
  std::span<const std::uint8_t> bytes_;
  const std::string& name_;
};

Layout ReadLayout(const Reader& in) {
  Layout layout;
  if (in.Byte(0) == kPsf1Magic[0] && in.Byte(1) == kPsf1Magic[1]) {
    const std::uint8_t mode = in.Byte(2);
    if (!(mode & (kPsf1HasTable | kPsf1HasSequences))) in.Fail("font has no Unicode table");
    layout = {4, (mode & kPsf1Has512) ? 512u : 256u, in.Byte(3), 8, in.Byte(3), 0, false};
  } else if (in.Word32(0) == (kPsf2Magic[0] | kPsf2Magic[1] << 8 | kPsf2Magic[2] << 16 |
                              std::uint32_t{kPsf2Magic[3]} << 24)) {
    if (!(in.Word32(12) & kPsf2HasTable)) in.Fail("font has no Unicode table");
    layout = {in.Word32(8), in.Word32(16), in.Word32(20), int(in.Word32(28)), int(in.Word32(24)), 0,
              true};
  } else {
    in.Fail("not a PSF font");
  }
  const std::size_t rowBytes = (std::size_t(layout.width) + 7) / 8;
  if (layout.width < 1 || layout.width > 32 || layout.height < 1 || layout.height > 64 ||
      layout.glyphBytes != rowBytes * layout.height || layout.glyphCount > 65536) {
    in.Fail("unexpected glyph size");
  }
  layout.tableStart = layout.glyphStart + layout.glyphCount * layout.glyphBytes;
  if (layout.tableStart > in.size()) in.Fail("damaged font (ends early)");
  return layout;
}

// Decodes one UTF-8 character at `at`, moving past it.
char32_t NextUtf8(const Reader& in, std::size_t& at) {
  const std::uint8_t lead = in.Byte(at++);
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  char32_t c = extra == 3   ? lead & 0x07
               : extra == 2 ? lead & 0x0F
               : extra == 1 ? lead & 0x1F
                            : lead;
  while (extra-- > 0) c = c << 6 | (in.Byte(at++) & 0x3F);
  return c;
}

// The glyph each single character of the table stands for; characters inside
// sequences (a letter with a combining accent) are left out.
std::map<char32_t, std::size_t> ReadTable(const Reader& in, const Layout& layout) {
  std::map<char32_t, std::size_t> glyphOf;
  std::size_t at = layout.tableStart;
  for (std::size_t glyph = 0; glyph < layout.glyphCount; ++glyph) {
    bool inSequence = false;
    for (;;) {
      char32_t c;
      if (layout.utf8Table) {
        const std::uint8_t mark = in.Byte(at);
        if (mark == 0xFF || mark == 0xFE) {
          ++at;
          if (mark == 0xFF) break;
          inSequence = true;
          continue;
        }
        c = NextUtf8(in, at);
      } else {
        c = in.Byte(at) | in.Byte(at + 1) << 8;
        at += 2;
        if (c == 0xFFFF) break;
        if (c == 0xFFFE) {
          inSequence = true;
          continue;
        }
      }
      if (!inSequence) glyphOf.emplace(c, glyph);
    }
  }
  return glyphOf;
}

std::vector<std::uint8_t> UnpackGlyph(const Reader& in, const Layout& layout, std::size_t glyph) {
  const std::size_t rowBytes = (std::size_t(layout.width) + 7) / 8;
  const std::size_t start = layout.glyphStart + glyph * layout.glyphBytes;
  std::vector<std::uint8_t> pixels(std::size_t(layout.width) * layout.height);
  for (int y = 0; y < layout.height; ++y) {
    for (int x = 0; x < layout.width; ++x) {
      const std::uint8_t bits = in.Byte(start + y * rowBytes + x / 8);
      pixels[std::size_t(y) * layout.width + x] = (bits >> (7 - x % 8)) & 1;
    }
  }
  return pixels;
}

std::vector<std::uint8_t> Gunzip(const std::filesystem::path& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) throw std::runtime_error(path.string() + ": cannot open");
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[16384];
  int count;
  while ((count = gzread(file, buffer, sizeof buffer)) > 0)
    bytes.insert(bytes.end(), buffer, buffer + count);
  gzclose(file);
  if (count < 0) throw std::runtime_error(path.string() + ": damaged gzip data");
  return bytes;
}

}  // namespace

BitmapFont ParsePsfFont(std::span<const std::uint8_t> bytes, const std::string& name) {
  const Reader in(bytes, name);
  const Layout layout = ReadLayout(in);
  const std::map<char32_t, std::size_t> glyphOf = ReadTable(in, layout);
  BitmapFont font;
  font.width = layout.width;
  font.height = layout.height;
  for (int code = 32; code < 256; ++code) {
    const auto found = glyphOf.find(platform::CodePage437Glyph(static_cast<std::uint8_t>(code)));
    if (found != glyphOf.end()) font.glyphs[code] = UnpackGlyph(in, layout, found->second);
  }
  return font;
}

BitmapFont ReadPsfFont(const std::filesystem::path& path) {
  if (!std::filesystem::exists(path)) {
    throw std::runtime_error(
        path.string() +
        " is missing: the console fonts come with Debian's console-setup-linux package");
  }
  return ParsePsfFont(Gunzip(path), path.string());
}

}  // namespace tools::issue
