#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace qmz3::exchange {

// The CRC-16 of LHA archives (reflected polynomial 0xA001, starting at 0), over the original data
// of each member and over each header.
std::uint16_t lhaCrc16(const void *data, std::size_t size, std::uint16_t crc = 0);

// Packs data with the lh5 method: an 8 KiB sliding dictionary, matches of 3 to 256 bytes found
// through hash chains with one step of lazy evaluation, written as blocks of static Huffman codes
// (at most 65535 codes a block, each with its own literal/length, position and code-length
// tables). The result carries no header.
QByteArray lh5Compress(const char *data, std::size_t size);

} // namespace qmz3::exchange
