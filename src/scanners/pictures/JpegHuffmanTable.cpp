/*
 * Turns a JPEG Huffman table as the file gives it into the decoding tables declared in the header,
 * and keeps recent ones per thread for reuse. forEachCode assigns the canonical codes length by
 * length and fills the bit-at-a-time CanonicalCodes. It hands each code to a visitor, through
 * which DcTable and AcTable fill their lookups for codes short enough. builtTable keeps the last
 * two successful builds for each table type, so a spec seen again gets the same shared table
 * without being rebuilt.
 */
#include "scanners/pictures/JpegHuffmanTable.hpp"

#include <algorithm>

namespace zentrel::scanners::jpeg {

namespace {

// Walks the codes of a table in canonical order: (length, code, symbol). False
// when the lengths over-fill the code space, which the library refuses.
template <typename Visit>
bool forEachCode(const HuffmanSpec& spec, CanonicalCodes& canonical, Visit visit) {
    int code = 0, index = 0;
    for (int length = 1; length <= 16; ++length) {
        // Adding this offset to a code of this length gives its symbol's index. For example, with
        // two codes of length 2 and one of length 3, length 3 starts at code 4 and index 2, so the
        // offset is -2 and code 4 maps to index 2.
        canonical.valueOffset[length] = index - code;
        for (int i = 0; i < spec.counts[length - 1]; ++i, ++index, ++code) {
            // Checked before the visit, which fills lookups by the code.
            if (code >= (1 << length) - 1 || index >= 256) return false;
            visit(length, code, spec.symbols[static_cast<std::size_t>(index)]);
        }
        // A length with no codes gets -1, which no code is ever less than or equal to, so decode
        // never stops there.
        canonical.maxCode[length] = spec.counts[length - 1] ? code - 1 : -1;
        code <<= 1;
    }
    canonical.maxCode[17] = 0x7FFFFFFF;
    canonical.symbols = spec.symbols;
    return true;
}

// The last tables built on this thread, the most recent first: a luminance
// and a chrominance table are the usual pair.
template <typename Table>
std::shared_ptr<const Table> builtTable(const HuffmanSpec& spec) {
    struct Recent {
        HuffmanSpec spec;
        std::shared_ptr<const Table> table;
    };
    thread_local std::array<Recent, 2> recent;
    for (const auto& entry : recent)
        if (entry.table && entry.spec == spec) return entry.table;
    auto table = std::make_shared<Table>();
    if (!table->build(spec)) return nullptr;
    // The older entry is dropped and the newest goes first; a refused spec is never cached and is
    // rebuilt each time it comes.
    recent[1] = std::move(recent[0]);
    recent[0] = {spec, table};
    return table;
}

}  // namespace

std::shared_ptr<const DcTable> builtDcTable(const HuffmanSpec& spec) { return builtTable<DcTable>(spec); }

std::shared_ptr<const AcTable> builtAcTable(const HuffmanSpec& spec) { return builtTable<AcTable>(spec); }

bool DcTable::build(const HuffmanSpec& spec) {
    bool sizesValid = true;
    const bool codesValid = forEachCode(spec, canonical, [&](int length, int code, int symbol) {
        // The walk goes on after a bad size so that the code checks still run, but the build is
        // refused.
        if (symbol > 15) sizesValid = false;
        if (length > kLookupBits) return;
        // A code fills every entry whose top bits equal it: length 2, code 1 fills 1 << 7 to 2 <<
        // 7, entries 128 to 255.
        const int first = code << (kLookupBits - length), last = (code + 1) << (kLookupBits - length);
        // The length is at least 1, so a filled entry is never 0.
        for (int i = first; i < last; ++i) lookup[i] = static_cast<std::uint16_t>(length | symbol << 5);
    });
    return codesValid && sizesValid;
}

bool AcTable::build(const HuffmanSpec& spec) {
    const bool valid = forEachCode(spec, canonical, [&](int length, int code, int symbol) {
        if (length > kLookupBits) return;
        // The entry must skip the code and the extra bits its size nibble names, at most 13 + 15 =
        // 28, which fits in five bits.
        const int taken = length + (symbol & 15);
        const int first = code << (kLookupBits - length), last = (code + 1) << (kLookupBits - length);
        for (int i = first; i < last; ++i) single[i] = static_cast<std::uint16_t>(taken | advance(symbol) << 5);
    });
    if (!valid) return false;
    constexpr int kMask = (1 << kLookupBits) - 1;
    for (int i = 0; i <= kMask; ++i) {
        int used = 0, moved = 0, movedBeforeLast = 0;
        while (used < kLookupBits && moved < 64) {
            // Shifting out the bits already used puts the next code at the top, with zeros below.
            // The check on the next line keeps only codes that lie wholly within the window.
            const auto entry = single[(i << used) & kMask];
            const int taken = entry & 31;
            if (entry == 0 || used + taken > kLookupBits) break;
            movedBeforeLast = moved;
            used += taken;
            moved += entry >> 5;
        }
        // A window of two codes taking 4 bits each and moving 1 each gives used 8, moved 2 and
        // movedBeforeLast 1. The loop stops once moved reaches 64, so movedBeforeLast stays below
        // 64.
        if (used > 0) several[i] = static_cast<std::uint32_t>(used | std::min(moved, 127) << 6 | movedBeforeLast << 13);
    }
    return true;
}

}  // namespace zentrel::scanners::jpeg
