// The central directory, read for the members whose local header leaves their
// CRC and sizes to a data descriptor behind the data (flag bit 3), as writers
// that stream make them: the walk takes these three from the central
// directory's entry for the member's local header.
#pragma once

#include <cstdint>
#include <map>

#include "zip_methods/central_directory.h"

namespace artzip {

// By the offset of the member's local header.
using CentralEntries = std::map<std::uint32_t, zip_methods::CentralEntry>;

// The entries the end record (zip_methods::FindEndRecord) points to, up to the
// first that is damaged or cut; none when the file has no end record. Reads
// at most the 65535 entries the record can count, from at most
// kMostDirectoryBytes before the record.
// `fd` is the open archive; it is read by position, its offset left alone.
CentralEntries ReadCentralEntries(int fd);

}  // namespace artzip
