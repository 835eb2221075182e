#include "tools/zip/zip_writer.h"

#include <limits>
#include <stdexcept>
#include <string_view>

#include "printable/printable_text.h"
#include "tools/zip/implode_encoder.h"
#include "tools/zip/reduce_encoder.h"
#include "tools/zip/shrink_encoder.h"
#include "zip_methods/crc32.h"
#include "zip_methods/zip_format.h"

namespace tools {
namespace {

using zip_methods::kCentralHeaderSignature;
using zip_methods::kDataDescriptorSignature;
using zip_methods::kEndRecordSignature;
using zip_methods::kLocalHeaderSignature;

// 1.0 is enough to extract every method up to Implode; the high byte of
// "version made by" is 0, MS-DOS, whose attribute rules the members follow.
constexpr uint16_t kVersion = 10;

void Put16(std::vector<uint8_t>& out, size_t value) {
  if (value > std::numeric_limits<uint16_t>::max()) {
    throw std::invalid_argument("value does not fit a 16-bit ZIP field");
  }
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, size_t value) {
  if (value > std::numeric_limits<uint32_t>::max()) {
    throw std::invalid_argument("value does not fit a 32-bit ZIP field");
  }
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void PutBytes(std::vector<uint8_t>& out, std::span<const uint8_t> bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of("/\\:") == std::string_view::npos;
}

std::span<const uint8_t> NameBytes(const ZipEntry& entry) {
  return {reinterpret_cast<const uint8_t*>(entry.name.data()), entry.name.size()};
}

struct Checks {
  uint32_t crc = 0;
  size_t packedSize = 0;
  size_t size = 0;
};

void PutChecks(std::vector<uint8_t>& out, const Checks& checks) {
  Put32(out, checks.crc);
  Put32(out, checks.packedSize);
  Put32(out, checks.size);
}

// The fields from "version needed" to "extra field length", which the local
// and the central header share.
void PutCommonFields(std::vector<uint8_t>& out, const ZipEntry& entry, const Checks& checks) {
  Put16(out, kVersion);
  Put16(out, entry.flags);
  Put16(out, entry.method);
  Put16(out, kZipDosTime);
  Put16(out, kZipDosDate);
  PutChecks(out, checks);
  Put16(out, entry.name.size());
  Put16(out, entry.extra.size());
}

}  // namespace

std::vector<uint8_t> Compress(uint16_t method, std::span<const uint8_t> data, uint16_t flags) {
  if (method == kMethodStored) return {data.begin(), data.end()};
  if (method == kMethodShrunk) return Shrink(data);
  if (method >= kMethodReduced1 && method <= kMethodReduced4) return Reduce(data, method - 1);
  if (method == kMethodImploded) return Implode(data, ImplodeOptionsFromFlags(flags));
  throw std::invalid_argument("no encoder for ZIP method " + std::to_string(method));
}

std::vector<uint8_t> WriteZip(const std::vector<ZipEntry>& entries) {
  std::vector<uint8_t> archive;
  std::vector<uint8_t> directory;
  for (const ZipEntry& entry : entries) {
    if (!entry.pathName && !IsPlainFileName(entry.name)) {
      throw std::invalid_argument("a member name must be a plain file name, not \"" +
                                  printable::PrintableText(entry.name) + "\"");
    }
    const std::vector<uint8_t> packed =
        entry.rawData ? *entry.rawData : Compress(entry.method, entry.data, entry.flags);
    const Checks checks{zip_methods::Crc32(entry.data), packed.size(), entry.data.size()};
    const bool sizesAfterData = (entry.flags & kSizesAfterDataFlag) != 0;
    const size_t headerOffset = archive.size();

    Put32(archive, kLocalHeaderSignature);
    PutCommonFields(archive, entry, sizesAfterData ? Checks{} : checks);
    PutBytes(archive, NameBytes(entry));
    PutBytes(archive, entry.extra);
    PutBytes(archive, packed);
    if (sizesAfterData) {
      if (entry.descriptorSignature) Put32(archive, kDataDescriptorSignature);
      PutChecks(archive, checks);
    }

    Put32(directory, kCentralHeaderSignature);
    Put16(directory, kVersion);  // version made by
    PutCommonFields(directory, entry, checks);
    Put16(directory, 0);  // file comment length
    Put16(directory, 0);  // disk number start
    Put16(directory, 0);  // internal attributes
    Put32(directory, 0);  // external attributes
    Put32(directory, headerOffset);
    PutBytes(directory, NameBytes(entry));
    PutBytes(directory, entry.extra);
  }

  const size_t directoryOffset = archive.size();
  PutBytes(archive, directory);
  Put32(archive, kEndRecordSignature);
  Put16(archive, 0);               // number of this disk
  Put16(archive, 0);               // disk where the central directory starts
  Put16(archive, entries.size());  // entries on this disk
  Put16(archive, entries.size());  // entries in all
  Put32(archive, directory.size());
  Put32(archive, directoryOffset);
  Put16(archive, 0);  // comment length
  return archive;
}

}  // namespace tools
