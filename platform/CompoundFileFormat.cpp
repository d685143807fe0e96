/*
 * Turns the bytes of a compound file (storages and streams packed into one file) into a tree of
 * Node objects, and such a tree back into bytes. Decoding runs through one Reader, which loads the
 * FAT, then the directory, then the mini stream, because each is found through the one before, and
 * finally walks the directory to build the nodes. A stream's content is either bytes held in its
 * node or a region of a shared open file, and the content functions work on both forms. Encoding
 * first fixes which sector holds what, then fills in the structures around the large streams,
 * whose bytes are merely referenced, so the nodes must outlive the EncodedFile.
 */
#include "platform/CompoundFileFormat.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>

namespace Stg {

namespace {

// Upper bound for the sector count. Decode refuses a larger count, so the index of a real sector
// cannot collide with the markers below.
constexpr uint32_t kMaxRegSect = 0xFFFFFFFAu;
constexpr uint32_t kDifSect = 0xFFFFFFFCu;
constexpr uint32_t kFatSect = 0xFFFFFFFDu;
constexpr uint32_t kEndOfChain = 0xFFFFFFFEu;
constexpr uint32_t kFreeSect = 0xFFFFFFFFu;
// Same bits as kFreeSect but another number space: this one stands in the link fields of directory
// entries, which hold entry indexes and not sectors.
constexpr uint32_t kNoStream = 0xFFFFFFFFu;

// The list starts at byte 76 of the header, and 76 + 109 * 4 = 512, so it fills the header exactly
// to its end.
constexpr size_t kHeaderDifatEntries = 109;
constexpr size_t kDirEntrySize = 128;
constexpr size_t kMiniSectorSize = 64;
// Copies between files that the kernel does not make go through a buffer of this size.
constexpr size_t kCopyBuffer = 1 << 20;
constexpr uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// A FileTime counts 100 ns units from the start of 1601; this is the start of 1970 on that scale.
constexpr FileTime kUnixEpochAsFileTime = 116444736000000000ull;

// The format is little-endian. Putting values together byte by byte works on a host of either byte
// order and at unaligned addresses: FE FF reads as 0xFFFE.
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Get32(const uint8_t* p) {
    // Widened before the shift: a byte of 0x80 or more moved up 24 bits would not fit the signed
    // int it is promoted to.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t Get64(const uint8_t* p) { return Get32(p) | (static_cast<uint64_t>(Get32(p + 4)) << 32); }
void Put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put64(uint8_t* p, uint64_t v) {
    Put32(p, static_cast<uint32_t>(v));
    Put32(p + 4, static_cast<uint32_t>(v >> 32));
}

// Simple upper-case mapping of the alphabets that have case in the Basic Multilingual Plane's
// common blocks; characters without case (CJK among them) map to themselves.
char16_t UpperCase(char16_t c) {
    if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 0x20);
    if (c < 0x80) return c;
    // 0xF7 is the division sign, which sits among the lower-case letters but has no case.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return static_cast<char16_t>(c - 0x20);
    // The one letter of this block whose capital lies outside it, so the fixed distance of 0x20
    // does not apply.
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x17F) {
        // Latin Extended-A pairs: upper case even, lower case odd, except the shifted runs.
        bool shifted = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        // These have no capital next to them. By the parity rule below, 0x131 would become 0x130,
        // which is a different letter.
        if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
        // In the shifted runs the capital is odd: 0x13A becomes 0x139, whereas in the ordinary
        // pairs 0x101 becomes 0x100.
        if (shifted) return (c % 2 == 0) ? static_cast<char16_t>(c - 1) : c;
        return (c % 2 == 1) ? static_cast<char16_t>(c - 1) : c;
    }
    // Final sigma (0x3C2) maps to itself, since 0x20 below it there is no letter.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return static_cast<char16_t>(c - 0x20);
    if (c >= 0x430 && c <= 0x44F) return static_cast<char16_t>(c - 0x20);
    // This Cyrillic row has its capitals 0x50 lower, not 0x20: 0x451 becomes 0x401.
    if (c >= 0x450 && c <= 0x45F) return static_cast<char16_t>(c - 0x50);
    if (c >= 0xFF41 && c <= 0xFF5A) return static_cast<char16_t>(c - 0x20);
    return c;
}

// Reads 'count' bytes at 'offset' of the file open at 'fd', all of them or fails.
bool ReadFully(int fd, uint64_t offset, char* buffer, size_t count) {
    while (count > 0) {
        // off_t is signed, so a larger offset would turn negative in the cast. Checked on each
        // round because the offset advances.
        if (offset > static_cast<uint64_t>(std::numeric_limits<off_t>::max())) return false;
        // A request is capped at 1 GiB; the loop picks up whatever a short read leaves over.
        ssize_t n = pread(fd, buffer, std::min<size_t>(count, 1u << 30), static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        // Zero means the file ended before 'count' bytes were delivered, which counts as failure
        // just like an error.
        if (n <= 0) return false;
        buffer += n;
        offset += static_cast<uint64_t>(n);
        count -= static_cast<size_t>(n);
    }
    return true;
}

// Writes at the current position of 'fd' and moves it on. 'err' is set on failure alone, and by
// then part of the bytes may already be written.
bool WriteFully(int fd, const char* bytes, size_t count, int& err) {
    while (count > 0) {
        ssize_t n = ::write(fd, bytes, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 does not set errno, so a stale value would be reported; it is
            // treated as a full disk instead.
            err = n < 0 ? errno : ENOSPC;
            return false;
        }
        bytes += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}

// ---- reading ------------------------------------------------------------------------------

// Reads a file whose bytes are in memory, or one that is open: then only what the structure needs
// is read, and streams in one run of sectors become regions of the file.
class Reader {
public:
    // The bytes are viewed, not copied, and must stay valid until Decode returns. Streams read
    // this way are copied into their nodes.
    explicit Reader(std::string_view bytes) : m_bytes(bytes), m_size(bytes.size()) {}
    Reader(std::shared_ptr<const SharedFile> file, uint64_t size) : m_file(std::move(file)), m_size(size) {}

    // 'root' is assigned before the directory walk has finished, so after an error it may hold
    // half a tree. Callers therefore decode into a local pointer and hand it on after success.
    Error Decode(std::shared_ptr<Node>& root);

private:
    // Reading does not claim: the caller marks the sectors through Claim, either before or after
    // the read.
    Error ReadSector(uint32_t index, std::string& out) const;
    // 'count' sectors from 'first' on, appended to 'out'.
    Error ReadSectors(uint32_t first, size_t count, std::string& out) const;
    // The sectors of a chain, run by run of consecutive sectors (a writer usually lays a chain out
    // so), appended to 'out'.
    Error ReadRuns(const std::vector<uint32_t>& chain, std::string& out) const;
    Error Chain(uint32_t start, const std::vector<uint32_t>& table, size_t limit, std::vector<uint32_t>& chain) const;
    // Walks a chain of the FAT and claims its sectors, without reading them.
    Error ClaimChain(uint32_t start, std::vector<uint32_t>& chain);
    Error ReadChain(uint32_t start, std::string& out);
    Error ReadStreamData(uint32_t start, uint64_t size, Node& node);
    // Marks sectors as taken; one that is taken already (by another chain, the directory, the
    // FAT or the DIFAT) makes the file damaged. So no byte of the file is read as two things and
    // the streams together never hold more than the file does.
    static Error Claim(const std::vector<uint32_t>& sectors, std::vector<bool>& taken);

    std::string_view m_bytes;                  // the file in memory
    std::shared_ptr<const SharedFile> m_file;  // or the open file
    // Fixed at construction; sector bounds and the zero padding of a short last sector are worked
    // out from it.
    uint64_t m_size = 0;
    size_t m_sectorSize = 512;
    size_t m_sectorCount = 0;
    bool m_version4 = false;
    std::vector<uint32_t> m_fat;
    // Stays empty when the header names no mini FAT; a non-empty small stream is then refused as
    // damaged.
    std::vector<uint32_t> m_miniFat;
    std::string m_miniStream;
    std::vector<bool> m_taken;      // per sector
    std::vector<bool> m_miniTaken;  // per mini sector
};

// A sector that occurs twice within one list is caught as well: for {5, 5} the second 5 finds its
// flag set. Flags set before a failure stay set, which does no harm because decoding ends there.
Error Reader::Claim(const std::vector<uint32_t>& sectors, std::vector<bool>& taken) {
    for (uint32_t s : sectors) {
        if (s >= taken.size() || taken[s]) return Error::DocFileCorrupt;
        taken[s] = true;
    }
    return Error::None;
}

Error Reader::ReadSector(uint32_t index, std::string& out) const { return ReadSectors(index, 1, out); }

Error Reader::ReadSectors(uint32_t first, size_t count, std::string& out) const {
    // Compared by subtraction, so that a large 'first' plus 'count' cannot wrap around.
    if (first >= m_sectorCount || count > m_sectorCount - first) return Error::DocFileCorrupt;
    // The header takes up one whole sector in front of sector 0, so with 512-byte sectors sector 0
    // starts at byte 512 and sector 3 at byte 2048.
    uint64_t offset = (static_cast<uint64_t>(first) + 1) * m_sectorSize;
    size_t wanted = count * m_sectorSize;
    // The subtraction cannot wrap, because a counted sector starts before the end of the file. In
    // a file of 1300 bytes with 512-byte sectors there are 2 sectors; sector 1 starts at 1024, has
    // 276 bytes available and gets 236 zeros.
    size_t available = static_cast<size_t>(std::min<uint64_t>(wanted, m_size - offset));
    if (m_file) {
        const size_t at = out.size();
        out.resize(at + available);
        if (Error e = m_file->ReadAt(offset, out.data() + at, available); e != Error::None) return e;
    } else {
        out.append(m_bytes.substr(static_cast<size_t>(offset), available));
    }
    out.append(wanted - available, '\0');  // a short last sector reads as zeros
    return Error::None;
}

// For the chain {4, 5, 6, 9} this makes two reads, three sectors from 4 and one from 9. Bytes
// already in 'out' are kept.
Error Reader::ReadRuns(const std::vector<uint32_t>& chain, std::string& out) const {
    for (size_t i = 0; i < chain.size();) {
        size_t run = 1;
        while (i + run < chain.size() && chain[i + run] == chain[i] + run) ++run;
        if (Error e = ReadSectors(chain[i], run, out); e != Error::None) return e;
        i += run;
    }
    return Error::None;
}

// Follows a sector chain through 'table' (the FAT or the mini FAT); a chain longer than the table
// or leaving it is broken (this also stops cycles).
Error Reader::Chain(uint32_t start, const std::vector<uint32_t>& table, size_t limit,
                    std::vector<uint32_t>& chain) const {
    // A start of kEndOfChain succeeds with an empty chain, so callers that expect content must
    // compare the length themselves.
    chain.clear();
    uint32_t s = start;
    while (s != kEndOfChain) {
        // 'limit' is checked apart from the table size because a table made of whole sectors can
        // have more entries than there are sectors to address. A loop such as 0, 1, 0 in a table
        // of 128 entries is cut off once 128 links are collected.
        if (s >= table.size() || s >= limit || chain.size() >= table.size()) return Error::DocFileCorrupt;
        chain.push_back(s);
        s = table[s];
    }
    return Error::None;
}

// Claiming waits until the chain has been followed to its end, so a broken chain leaves no flags
// behind.
Error Reader::ClaimChain(uint32_t start, std::vector<uint32_t>& chain) {
    if (Error e = Chain(start, m_fat, m_sectorCount, chain); e != Error::None) return e;
    return Claim(chain, m_taken);
}

// Delivers whole sectors, padding included; a caller that knows the exact size has to trim the
// result. Needs m_fat and m_taken to be set up.
Error Reader::ReadChain(uint32_t start, std::string& out) {
    std::vector<uint32_t> chain;
    if (Error e = ClaimChain(start, chain); e != Error::None) return e;
    out.clear();
    out.reserve(chain.size() * m_sectorSize);
    return ReadRuns(chain, out);
}

// Leaves the content in node.data or in node.region, not in both. The chain must cover 'size';
// surplus sectors are claimed but their bytes are dropped.
Error Reader::ReadStreamData(uint32_t start, uint64_t size, Node& node) {
    std::string& out = node.data;
    out.clear();
    // The start sector of an empty stream is not looked at, so its value does not matter.
    if (size == 0) return Error::None;
    // Size alone decides where a stream lives, and the encoder splits at the same value. Choosing
    // differently would look up the start sector in the wrong table.
    if (size < kMiniStreamCutoff) {
        std::vector<uint32_t> chain;
        size_t miniSectors = m_miniStream.size() / kMiniSectorSize;
        if (Error e = Chain(start, m_miniFat, miniSectors, chain); e != Error::None) return e;
        // Checked before memory is reserved, so a size field that claims more than the chain holds
        // cannot cause a huge allocation.
        if (chain.size() * kMiniSectorSize < size) return Error::DocFileCorrupt;
        if (Error e = Claim(chain, m_miniTaken); e != Error::None) return e;
        out.reserve(chain.size() * kMiniSectorSize);
        for (uint32_t s : chain) out.append(m_miniStream, s * kMiniSectorSize, kMiniSectorSize);
    } else {
        std::vector<uint32_t> chain;
        if (Error e = ClaimChain(start, chain); e != Error::None) return e;
        if (chain.size() * m_sectorSize < size) return Error::DocFileCorrupt;
        // One run of sectors, all of it within the file: the content stays there.
        if (m_file) {
            size_t run = 1;
            while (run < chain.size() && chain[run] == chain[0] + run) ++run;
            const uint64_t offset = (static_cast<uint64_t>(chain[0]) + 1) * m_sectorSize;
            // The second condition fails when the stream runs into the missing part of a short
            // last sector; it is then read into memory, where that part becomes zeros. A 5000-byte
            // stream in sectors 3 to 12 of 512 bytes becomes the region at offset 2048 with size
            // 5000.
            if (run == chain.size() && offset + size <= m_size) {
                // The region shares ownership of the file, so the descriptor stays open while the
                // node refers to it.
                node.region = FileRegion{m_file, offset, size};
                return Error::None;
            }
        }
        out.reserve(chain.size() * m_sectorSize);
        if (Error e = ReadRuns(chain, out); e != Error::None) return e;
    }
    // Cuts off the rest of the last sector, which is not part of the stream.
    out.resize(static_cast<size_t>(size));
    return Error::None;
}

// The order of steps matters: the sector size must be known before a sector is located, the FAT
// before a chain is followed, and the root entry before the mini stream is found. The first error
// ends the work.
Error Reader::Decode(std::shared_ptr<Node>& root) {
    // The header fields used below lie in the first 512 bytes for both sector sizes, so this much
    // is enough to begin with.
    if (m_size < 512) return Error::InvalidHeader;
    std::string header(512, '\0');
    if (m_file) {
        if (Error e = m_file->ReadAt(0, header.data(), header.size()); e != Error::None) return e;
    } else {
        header.assign(m_bytes.substr(0, 512));
    }
    const auto* h = reinterpret_cast<const uint8_t*>(header.data());
    if (std::memcmp(h, kSignature, 8) != 0 || Get16(h + 28) != 0xFFFE) return Error::InvalidHeader;
    uint16_t major = Get16(h + 26);
    uint16_t sectorShift = Get16(h + 30);
    // The version and the sector size must agree: a shift of 9 means 512 bytes and a shift of 12
    // means 4096. Other combinations are refused.
    if (major == 3 && sectorShift == 9) {
        m_sectorSize = 512;
    } else if (major == 4 && sectorShift == 12) {
        m_sectorSize = 4096;
        m_version4 = true;
    } else {
        return Error::InvalidHeader;
    }
    if (Get16(h + 32) != 6 || Get32(h + 56) != kMiniStreamCutoff) return Error::InvalidHeader;
    // With 4096-byte sectors a file can pass the first size check and still be shorter than its
    // header sector; the subtraction below would then wrap.
    if (m_size < m_sectorSize) return Error::InvalidHeader;
    // Rounded up, so a last sector that is cut short still counts and can be read.
    const uint64_t sectorCount = (m_size - m_sectorSize + m_sectorSize - 1) / m_sectorSize;
    if (sectorCount > kMaxRegSect) return Error::DocFileCorrupt;
    m_sectorCount = static_cast<size_t>(sectorCount);
    m_taken.assign(m_sectorCount, false);

    // The FAT's own sectors: the first 109 in the header, the rest in the DIFAT sector chain.
    uint32_t fatSectorCount = Get32(h + 44);
    // A FAT cannot have more sectors than the file does. This also bounds the list built below,
    // whatever the header claims.
    if (fatSectorCount > m_sectorCount) return Error::DocFileCorrupt;
    std::vector<uint32_t> fatSectors;
    for (size_t i = 0; i < kHeaderDifatEntries && fatSectors.size() < fatSectorCount; ++i)
        fatSectors.push_back(Get32(h + 76 + 4 * i));
    uint32_t difat = Get32(h + 68);
    // The last word of a DIFAT sector links to the next one, which leaves 127 entries in a sector
    // of 512 bytes.
    size_t perDifat = m_sectorSize / 4 - 1;
    // For 300 FAT sectors the header supplies 109, the first DIFAT sector 127 and the second the
    // remaining 64.
    for (size_t steps = 0; fatSectors.size() < fatSectorCount; ++steps) {
        // The chain ended although FAT sectors are still owed, or it has taken more steps than the
        // file has sectors.
        if (difat == kEndOfChain || difat == kFreeSect || steps > m_sectorCount) return Error::DocFileCorrupt;
        std::string sector;
        if (Error e = ReadSector(difat, sector); e != Error::None) return e;
        if (Error e = Claim({difat}, m_taken); e != Error::None) return e;
        const auto* p = reinterpret_cast<const uint8_t*>(sector.data());
        for (size_t i = 0; i < perDifat && fatSectors.size() < fatSectorCount; ++i) fatSectors.push_back(Get32(p + 4 * i));
        difat = Get32(p + 4 * perDifat);
    }
    // Claimed before the FAT is read, so a FAT sector listed twice, or one that is also a DIFAT
    // sector, ends decoding here.
    if (Error e = Claim(fatSectors, m_taken); e != Error::None) return e;
    std::string fatBytes;
    fatBytes.reserve(fatSectors.size() * m_sectorSize);
    if (Error e = ReadRuns(fatSectors, fatBytes); e != Error::None) return e;
    m_fat.resize(fatBytes.size() / 4);
    for (size_t i = 0; i < m_fat.size(); ++i) m_fat[i] = Get32(reinterpret_cast<const uint8_t*>(fatBytes.data()) + 4 * i);

    std::string dir;
    // The first use of ReadChain, which is possible now that m_fat is filled.
    if (Error e = ReadChain(Get32(h + 48), dir); e != Error::None) return e;
    size_t entryCount = dir.size() / kDirEntrySize;
    if (entryCount == 0) return Error::DocFileCorrupt;
    const auto* d = reinterpret_cast<const uint8_t*>(dir.data());
    // Does no bounds check: entry 0 exists because entryCount is not zero, and the walk below
    // compares an index before it uses it.
    auto entry = [&](uint32_t i) { return d + static_cast<size_t>(i) * kDirEntrySize; };

    if (uint32_t miniFatStart = Get32(h + 60); miniFatStart != kEndOfChain) {
        std::string miniFatBytes;
        if (Error e = ReadChain(miniFatStart, miniFatBytes); e != Error::None) return e;
        m_miniFat.resize(miniFatBytes.size() / 4);
        for (size_t i = 0; i < m_miniFat.size(); ++i)
            m_miniFat[i] = Get32(reinterpret_cast<const uint8_t*>(miniFatBytes.data()) + 4 * i);
    }
    const uint8_t* rootEntry = entry(0);
    if (rootEntry[66] != static_cast<uint8_t>(ElementType::Root)) return Error::DocFileCorrupt;
    // With 512-byte sectors the upper half of the size field is ignored, so leftover bits there do
    // not make a stream look huge.
    uint64_t miniStreamSize = m_version4 ? Get64(rootEntry + 120) : Get32(rootEntry + 120);
    if (miniStreamSize > 0) {
        if (Error e = ReadChain(Get32(rootEntry + 116), m_miniStream); e != Error::None) return e;
        if (m_miniStream.size() < miniStreamSize) return Error::DocFileCorrupt;
        // Trimmed to the stored size, so that the padding of the last sector is not taken for mini
        // sectors.
        m_miniStream.resize(static_cast<size_t>(miniStreamSize));
    }
    // Must come before the walk, because ReadStreamData claims mini sectors here. The count is
    // rounded down just like the limit it passes to Chain.
    m_miniTaken.assign(m_miniStream.size() / kMiniSectorSize, false);

    auto makeNode = [&](const uint8_t* e, ElementType type) {
        auto node = std::make_shared<Node>();
        node->type = type;
        // The stored length is in bytes and includes the terminator. Capping it keeps the loop
        // bounded whatever the field says; a zero unit ends the name earlier.
        size_t units = std::min<size_t>(Get16(e + 64) / 2, kMaxNameLength + 1);
        for (size_t i = 0; i < units; ++i) {
            char16_t c = Get16(e + 2 * i);
            if (c == 0) break;
            if (node->name.size() < kMaxNameLength) node->name.push_back(c);
        }
        node->clsid = GuidFromBytes(e + 80);
        node->stateBits = Get32(e + 96);
        node->created = Get64(e + 100);
        node->modified = Get64(e + 108);
        return node;
    };
    root = makeNode(rootEntry, ElementType::Root);
    // The name stored in the root entry is not used, and the encoder writes this same text again.
    root->name = u"Root Entry";

    // Walk the sibling trees without recursion, so a hostile file cannot exhaust the stack; every
    // entry is taken at most once, and storages nest at most kMaxDepth deep.
    constexpr size_t kMaxDepth = 1000;
    std::vector<bool> seen(entryCount, false);
    seen[0] = true;
    // An entry still to be visited. 'parent' is the storage that receives it and 'depth' its
    // nesting level; siblings pass both on unchanged.
    struct Pending {
        uint32_t index;
        std::shared_ptr<Node> parent;
        size_t depth;
    };
    std::vector<Pending> pending;
    if (uint32_t c = Get32(rootEntry + 76); c != kNoStream) pending.push_back({c, root, 1});
    while (!pending.empty()) {
        Pending p = std::move(pending.back());
        pending.pop_back();
        // The flag set for entry 0 also catches a link back to the root. Meeting an entry twice
        // means the links form a loop or two trees share a branch.
        if (p.index >= entryCount || seen[p.index] || p.depth > kMaxDepth) return Error::DocFileCorrupt;
        seen[p.index] = true;
        const uint8_t* e = entry(p.index);
        // Pushed before the type is examined, so a skipped entry still leads on to its siblings.
        // The order of the visits is of no importance, as the insertion below sorts.
        for (uint32_t link : {Get32(e + 68), Get32(e + 72)})
            if (link != kNoStream) pending.push_back({link, p.parent, p.depth});
        uint8_t type = e[66];
        if (type != static_cast<uint8_t>(ElementType::Storage) && type != static_cast<uint8_t>(ElementType::Stream))
            continue;  // unused, lock-bytes or property entries carry nothing we keep
        auto node = makeNode(e, static_cast<ElementType>(type));
        // One bad name refuses the whole file, so the tree holds no element that could not be
        // looked up or written again.
        if (!IsValidName(node->name)) return Error::DocFileCorrupt;
        if (node->type == ElementType::Stream) {
            uint64_t size = m_version4 ? Get64(e + 120) : Get32(e + 120);
            if (Error err = ReadStreamData(Get32(e + 116), size, *node); err != Error::None) return err;
            // Streams carry no times in the tree, and the encoder leaves these fields zero for
            // them.
            node->created = node->modified = 0;
        } else if (uint32_t c = Get32(e + 76); c != kNoStream) {
            pending.push_back({c, node, p.depth + 1});
        }
        auto& kids = p.parent->children;
        // Keeps the children sorted by CompareNames. The encoder builds its search tree from this
        // order without sorting again.
        auto at = std::lower_bound(kids.begin(), kids.end(), node, [](const auto& a, const auto& b) {
            return CompareNames(a->name, b->name) < 0;
        });
        // The dropped entry has still been checked and its sectors stay claimed. If it is a
        // storage, its children are visited too, but they hang from a node outside the tree.
        if (at != kids.end() && CompareNames((*at)->name, node->name) == 0) continue;  // a duplicate name: first wins
        node->parent = p.parent;
        kids.insert(at, node);
    }
    return Error::None;
}

// ---- writing ------------------------------------------------------------------------------

struct DirEntry {
    // Borrowed from the caller's tree, which must not change while the entries are in use.
    const Node* node = nullptr;
    uint32_t left = kNoStream, right = kNoStream, child = kNoStream;
    bool black = true;
    // The defaults of 'start' and 'size' describe an empty stream, so such an entry needs no
    // further work during layout.
    uint32_t start = kEndOfChain;
    uint64_t size = 0;
};

// Links the entries [first, first + count) (siblings in name order) as a balanced binary tree
// and returns the index of its root. Every level but the deepest is full, so colouring the
// deepest level red and the rest black gives a valid red-black tree.
uint32_t LinkSiblings(std::vector<DirEntry>& entries, uint32_t first, uint32_t count, unsigned depth, unsigned deepest) {
    if (count == 0) return kNoStream;
    // With first = 1 and count = 4, entry 3 becomes the root, 2 and 4 its children and 1 the left
    // child of 2. Levels 0 and 1 are black and entry 1, on level 2, is red.
    uint32_t mid = count / 2;
    uint32_t index = first + mid;
    // A lone entry is both root and deepest level; the second condition keeps it black, as the
    // root of a red-black tree should be.
    entries[index].black = !(depth == deepest && deepest > 0);
    entries[index].left = LinkSiblings(entries, first, mid, depth + 1, deepest);
    entries[index].right = LinkSiblings(entries, index + 1, count - mid - 1, depth + 1, deepest);
    return index;
}

}  // namespace

FileTime FileTimeNow() {
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Split into seconds and a remainder because FileTimeFromUnix takes them apart.
    return FileTimeFromUnix(ns / 1000000000, static_cast<uint32_t>(ns % 1000000000));
}

FileTime FileTimeFromUnix(int64_t seconds, uint32_t nanoseconds) {
    // One second is 10,000,000 units, and nanoseconds below a full unit are dropped: 1 s and 550
    // ns give 10,000,005 units after the epoch.
    return static_cast<FileTime>(seconds * 10000000 + nanoseconds / 100) + kUnixEpochAsFileTime;
}

int64_t FileTimeToUnix(FileTime time) {
    // Subtracted as signed numbers, so a time before 1970 becomes negative instead of wrapping.
    // The fraction of a second is lost.
    return (static_cast<int64_t>(time) - static_cast<int64_t>(kUnixEpochAsFileTime)) / 10000000;
}

// The shorter name comes first whatever its letters, so "b" sorts before "aa"; equal lengths are
// compared without case, so "Data" equals "DATA". Sibling order and duplicate detection both
// depend on this function.
int CompareNames(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (size_t i = 0; i < a.size(); ++i) {
        char16_t x = UpperCase(a[i]), y = UpperCase(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

bool IsValidName(std::u16string_view name) {
    // The length is counted in UTF-16 units, so a surrogate pair uses up two.
    if (name.empty() || name.size() > kMaxNameLength) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const char16_t c = name[i];
        if (c == u'/' || c == u'\\' || c == u':' || c == u'!' || c == 0) return false;
        // Surrogates only in pairs: a lone one has no text form, so the element could not be named.
        if (c >= 0xDC00 && c <= 0xDFFF) return false;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= name.size() || name[i + 1] < 0xDC00 || name[i + 1] > 0xDFFF) return false;
            // Skips the low half just checked; the next round would otherwise reject it as a lone
            // one.
            ++i;
        }
    }
    return true;
}

Error DecodeCompoundFile(std::string_view bytes, std::shared_ptr<Node>& root) {
    // Cleared first, so the caller gets a null root on failure and not the tree it passed in.
    root.reset();
    std::shared_ptr<Node> tree;
    // Stream contents are copied into the nodes, so 'bytes' may be released once this returns.
    Error e = Reader(bytes).Decode(tree);
    if (e == Error::None) root = std::move(tree);
    return e;
}

Error DecodeCompoundFile(const std::shared_ptr<const SharedFile>& file, std::shared_ptr<Node>& root) {
    root.reset();
    struct stat st;
    // 'file' must not be null. The size is taken once here, and all later bounds are measured
    // against it.
    if (fstat(file->Fd(), &st) != 0) return Error::ReadFault;
    std::shared_ptr<Node> tree;
    Error e = Reader(file, static_cast<uint64_t>(st.st_size)).Decode(tree);
    if (e == Error::None) root = std::move(tree);
    return e;
}

// ---- contents that lie in files -------------------------------------------------------------

FileIoStats& FileIo() {
    // One instance for the whole process, created on first use.
    static FileIoStats stats;
    return stats;
}

// Returns null on failure and puts the reason in 'error', which may itself be null. The result has
// a descriptor of its own, so the caller may close 'fd'.
std::shared_ptr<const SharedFile> SharedFile::Share(int fd, Error* error) {
    const auto fail = [&](Error e) {
        if (error) *error = e;
        return nullptr;
    };
    struct stat st;
    // Regular files only: reading at arbitrary offsets and trusting the reported size does not
    // work for pipes or terminals.
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return fail(Error::InvalidParameter);
    // A new open of the same file through the process's descriptor table: it shares no lock and no
    // file position with 'fd'.
    char path[40];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    int own = open(path, O_RDONLY | O_CLOEXEC);
    struct stat ownSt;
    // Device and inode must match, so that a path leading to another file is not accepted in place
    // of 'fd'.
    if (own >= 0 && (fstat(own, &ownSt) != 0 || ownSt.st_dev != st.st_dev || ownSt.st_ino != st.st_ino)) {
        close(own);
        own = -1;
    }
    if (own < 0) {
        // A duplicate keeps the access mode of 'fd', so one that is open for writing only could
        // not be read from.
        if ((fcntl(fd, F_GETFL) & O_ACCMODE) == O_WRONLY) return fail(Error::AccessDenied);
        // The duplicate shares its file position with 'fd', but reads and copies from it pass
        // explicit offsets and so leave that position alone.
        own = fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (own < 0) return fail(errno == EMFILE || errno == ENFILE ? Error::TooManyOpenFiles : Error::InvalidParameter);
    }
    if (error) *error = Error::None;
    return std::shared_ptr<const SharedFile>(new SharedFile(own));
}

SharedFile::~SharedFile() { close(m_fd); }

// Fills the buffer completely or fails; bytes are counted on success alone. After a failure the
// buffer may be partly overwritten.
Error SharedFile::ReadAt(uint64_t offset, void* buffer, size_t count) const {
    if (!ReadFully(m_fd, offset, static_cast<char*>(buffer), count)) return Error::ReadFault;
    FileIo().bytesRead += count;
    return Error::None;
}

// Returns 0 when all is copied, -1 when the source cannot supply the range, or the errno value of
// a failed write. Output goes to the current position of 'out', and a failure may leave part of it
// there.
int SharedFile::CopyTo(uint64_t offset, uint64_t count, int out) const {
    bool kernel = FileIo().copyFileRange;
    std::unique_ptr<char[]> buffer;
    while (count > 0) {
        if (offset > static_cast<uint64_t>(std::numeric_limits<off_t>::max())) return -1;
        if (kernel) {
            // The kernel advances this local copy and not the position of m_fd, so users of the
            // same SharedFile do not disturb one another.
            off_t from = static_cast<off_t>(offset);
            ssize_t n = copy_file_range(m_fd, &from, out, nullptr, static_cast<size_t>(std::min<uint64_t>(count, 1u << 30)), 0);
            if (n < 0 && errno == EINTR) continue;
            // The target has no room or may not grow; the buffered way would meet the same
            // obstacle, so the error is returned at once.
            if (n < 0 && (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)) return errno;
            if (n > 0) {
                offset += static_cast<uint64_t>(n);
                count -= static_cast<uint64_t>(n);
                FileIo().bytesCopied += static_cast<uint64_t>(n);
                continue;
            }
            // Not between these files (another file system, a kernel without it) or nothing copied:
            // the rest goes through the buffer, which also tells a short file from the end.
            kernel = false;
        }
        const size_t chunk = static_cast<size_t>(std::min<uint64_t>(count, kCopyBuffer));
        // Allocated once, with the size of the first chunk. Later chunks cannot be larger because
        // 'count' shrinks: 2.5 MiB goes in pieces of 1, 1 and 0.5 MiB through a buffer of 1 MiB.
        if (!buffer) buffer.reset(new char[chunk]);
        if (!ReadFully(m_fd, offset, buffer.get(), chunk)) return -1;
        int err = 0;
        if (!WriteFully(out, buffer.get(), chunk, err)) return err;
        offset += chunk;
        count -= chunk;
        FileIo().bytesCopied += chunk;
    }
    return 0;
}

Error ReadContent(const Node& node, uint64_t offset, void* buffer, size_t count) {
    // The range must lie within the content; it is compared by subtraction so that offset + count
    // cannot wrap. Reading 0 bytes exactly at the end is allowed.
    if (offset > node.Size() || count > node.Size() - offset) return Error::InvalidParameter;
    // 'offset' counts from the start of the content, which itself begins at region.offset in the
    // file.
    if (node.region.file) return node.region.file->ReadAt(node.region.offset + offset, buffer, count);
    node.data.copy(static_cast<char*>(buffer), count, static_cast<size_t>(offset));
    return Error::None;
}

Error LoadContent(Node& node) {
    if (!node.region.file) return Error::None;
    // Asking for the unchanged size is not a shrink, so ResizeContent takes its last path and
    // reads the whole region into memory.
    return ResizeContent(node, node.region.size);
}

Error ResizeContent(Node& node, uint64_t size) {
    FileRegion& region = node.region;
    if (!region.file) {
        node.data.resize(static_cast<size_t>(size), '\0');
        return Error::None;
    }
    // A region can be shortened in place as long as it stays large enough for sectors of its own.
    // Smaller content must go to memory, where the encoder expects it.
    if (size < region.size && size >= kMiniStreamCutoff) {
        region.size = size;
        return Error::None;
    }
    // Zero-filled first, so growth needs no extra step: a region of 5000 bytes resized to 6000 is
    // read for 5000 and ends in 1000 zeros.
    std::string bytes(static_cast<size_t>(size), '\0');
    if (Error e = region.file->ReadAt(region.offset, bytes.data(), static_cast<size_t>(std::min(size, region.size)));
        e != Error::None)
        return e;
    // Reached after a successful read, so a failure leaves the node with its old region and
    // content.
    node.data = std::move(bytes);
    region = FileRegion{};
    return Error::None;
}

// Makes a range of the file behind 'fd' the node's content. The node is changed after the checks
// and reads have succeeded, so an error leaves it as it was.
Error AssignFileRegion(Node& node, int fd, uint64_t offset, uint64_t size) {
    Error e = Error::None;
    std::shared_ptr<const SharedFile> file = SharedFile::Share(fd, &e);
    if (!file) return e;
    struct stat st;
    if (fstat(file->Fd(), &st) != 0) return Error::ReadFault;
    const uint64_t fileSize = static_cast<uint64_t>(st.st_size);
    // The range must lie within the file as it is now; comparing by subtraction avoids a wrap for
    // huge values.
    if (offset > fileSize || size > fileSize - offset) return Error::InvalidParameter;
    // Small content is copied at once, which keeps the rule that the encoder asserts; the shared
    // file is then no longer needed.
    if (size < kMiniStreamCutoff) {
        std::string bytes(static_cast<size_t>(size), '\0');
        if (Error r = file->ReadAt(offset, bytes.data(), bytes.size()); r != Error::None) return r;
        node.data = std::move(bytes);
        node.region = FileRegion{};
        return Error::None;
    }
    // Swapping with an empty string gives the old buffer back, whereas clear() may keep its
    // capacity.
    std::string().swap(node.data);
    node.region = FileRegion{std::move(file), offset, size};
    return Error::None;
}

// Writes 512-byte sectors in this order: directory, mini FAT, mini stream, large streams, FAT,
// DIFAT. Children must already be sorted by CompareNames, and 'root' must stay unchanged while the
// result is in use.
EncodedFile EncodeCompoundFileParts(const Node& root) {
    constexpr size_t kSector = 512;
    constexpr size_t kPerSector = kSector / 4;

    // Directory: the root first, then each storage's children as one contiguous run.
    std::vector<DirEntry> entries(1);
    entries[0].node = &root;
    // Passes an index and not a pointer, because 'entries' grows during the recursion and may
    // move. 'kids' stays valid, as it refers to the node.
    std::function<void(uint32_t)> addChildren = [&](uint32_t parent) {
        const auto& kids = entries[parent].node->children;
        if (kids.empty()) return;
        auto first = static_cast<uint32_t>(entries.size());
        for (const auto& kid : kids) entries.push_back(DirEntry{kid.get()});
        auto count = static_cast<uint32_t>(kids.size());
        // Finds the lowest level at which a full tree holds all children: 3 children give 1, and 4
        // give 2.
        unsigned deepest = 0;
        while ((2u << deepest) - 1 < count) ++deepest;
        entries[parent].child = LinkSiblings(entries, first, count, 0, deepest);
        for (uint32_t i = first; i < first + count; ++i)
            if (entries[i].node->IsStorage()) addChildren(i);
    };
    addChildren(0);

    // Small streams go to the mini stream, the others to sectors of their own.
    std::vector<uint32_t> miniFat;
    std::string miniStream;
    // Pointers into 'entries' are fine from here on, because the vector no longer grows.
    std::vector<DirEntry*> bigStreams;
    size_t bigSectors = 0;
    for (auto& e : entries) {
        if (e.node->type != ElementType::Stream) continue;
        e.size = e.node->Size();
        if (e.size == 0) continue;
        if (e.size < kMiniStreamCutoff) {
            auto first = static_cast<uint32_t>(miniFat.size());
            size_t n = (e.size + kMiniSectorSize - 1) / kMiniSectorSize;
            // Links the mini sectors of one stream: 150 bytes need 3, and as the first stream they
            // give the entries 1, 2 and kEndOfChain.
            for (size_t i = 0; i < n; ++i) miniFat.push_back(i + 1 < n ? first + static_cast<uint32_t>(i) + 1 : kEndOfChain);
            e.start = first;
            // Contents this small are kept in memory (see Node); one in a file all the same is read in.
            assert(!e.node->region.file);
            const size_t at = miniStream.size();
            // Grows to whole mini sectors, so the next stream starts on a boundary: those 150
            // bytes take up 192.
            miniStream.resize(miniFat.size() * kMiniSectorSize, '\0');
            ReadContent(*e.node, 0, miniStream.data() + at, static_cast<size_t>(e.size));
        } else {
            bigStreams.push_back(&e);
            bigSectors += (e.size + kSector - 1) / kSector;
        }
    }

    size_t dirSectors = (entries.size() * kDirEntrySize + kSector - 1) / kSector;
    size_t miniFatSectors = (miniFat.size() + kPerSector - 1) / kPerSector;
    size_t miniStreamSectors = (miniStream.size() + kSector - 1) / kSector;
    size_t dataSectors = dirSectors + miniFatSectors + miniStreamSectors + bigSectors;
    size_t fatSectors = 0, difatSectors = 0;
    // The FAT must also cover its own sectors and those of the DIFAT, so the counts are raised
    // until they stop changing. With 128 data sectors it goes from 1 FAT sector (129 in total) to
    // 2 (130 in total), which then suffices.
    for (;;) {
        size_t total = dataSectors + fatSectors + difatSectors;
        size_t fat = (total + kPerSector - 1) / kPerSector;
        // The first 109 FAT sectors are listed in the header and each DIFAT sector lists 127 more,
        // so 110 FAT sectors need 1 DIFAT sector and 237 need 2.
        size_t difat = fat > kHeaderDifatEntries ? (fat - kHeaderDifatEntries + kPerSector - 2) / (kPerSector - 1) : 0;
        if (fat == fatSectors && difat == difatSectors) break;
        fatSectors = fat;
        difatSectors = difat;
    }
    size_t totalSectors = dataSectors + fatSectors + difatSectors;

    // Filled with the free marker, because whole FAT sectors usually have room for more entries
    // than there are sectors.
    std::vector<uint32_t> fat(fatSectors * kPerSector, kFreeSect);
    uint32_t next = 0;
    // Hands out consecutive sectors and chains them: a count of 3 with next = 5 sets entry 5 to 6,
    // 6 to 7 and 7 to kEndOfChain, and returns 5. For a count of 0 nothing is taken and the start
    // is kEndOfChain.
    auto allocate = [&](size_t count) {
        uint32_t first = next;
        for (size_t i = 0; i < count; ++i, ++next) fat[next] = (i + 1 < count) ? next + 1 : kEndOfChain;
        return count ? first : kEndOfChain;
    };
    uint32_t dirStart = allocate(dirSectors);
    uint32_t miniFatStart = allocate(miniFatSectors);
    uint32_t miniStreamStart = allocate(miniStreamSectors);
    // Runs in the order of bigStreams, which is also the order of encoded.streams, so the pieces
    // written out land on the sectors promised here.
    for (DirEntry* e : bigStreams) e->start = allocate((e->size + kSector - 1) / kSector);
    uint32_t fatStart = next;
    for (size_t i = 0; i < fatSectors; ++i) fat[next++] = kFatSect;
    uint32_t difatStart = next;
    for (size_t i = 0; i < difatSectors; ++i) fat[next++] = kDifSect;
    // The root entry has no content of its own; its start and size fields locate the mini stream,
    // which is how Decode finds it.
    entries[0].start = miniStreamStart;
    entries[0].size = miniStream.size();

    // The sectors come in the order they were given out: the header and every sector before the first
    // sector stream are made in 'front', the FAT and DIFAT sectors after the last one in 'back'; the
    // streams' own bytes stay where they are.
    EncodedFile encoded;
    // One sector more than the index, for the header: if the first large stream starts at sector
    // 4, 'front' has 5 sectors, or 2560 bytes.
    encoded.front.assign((1 + static_cast<size_t>(bigStreams.empty() ? fatStart : bigStreams.front()->start)) * kSector,
                         '\0');
    encoded.back.assign((totalSectors - fatStart) * kSector, '\0');
    for (DirEntry* e : bigStreams) encoded.streams.push_back(e->node);
    auto* out = reinterpret_cast<uint8_t*>(encoded.front.data());
    auto* tail = reinterpret_cast<uint8_t*>(encoded.back.data());
    // Meant for the sectors built here. One that belongs to a large stream lies in neither buffer
    // and must not be asked for.
    auto sector = [&](uint32_t s) {
        return s >= fatStart ? tail + static_cast<size_t>(s - fatStart) * kSector
                             : out + (static_cast<size_t>(s) + 1) * kSector;
    };

    std::memcpy(out, kSignature, 8);
    Put16(out + 24, 0x003E);
    Put16(out + 26, 3);
    Put16(out + 28, 0xFFFE);
    Put16(out + 30, 9);
    Put16(out + 32, 6);
    Put32(out + 44, static_cast<uint32_t>(fatSectors));
    Put32(out + 48, dirStart);
    Put32(out + 56, kMiniStreamCutoff);
    Put32(out + 60, miniFatStart);
    Put32(out + 64, static_cast<uint32_t>(miniFatSectors));
    // Without DIFAT sectors the field must hold the end marker, since 0 would name the first
    // sector.
    Put32(out + 68, difatSectors ? difatStart : kEndOfChain);
    Put32(out + 72, static_cast<uint32_t>(difatSectors));
    for (size_t i = 0; i < kHeaderDifatEntries; ++i)
        Put32(out + 76 + 4 * i, i < fatSectors ? fatStart + static_cast<uint32_t>(i) : kFreeSect);
    for (size_t d = 0; d < difatSectors; ++d) {
        uint8_t* p = sector(difatStart + static_cast<uint32_t>(d));
        for (size_t i = 0; i < kPerSector - 1; ++i) {
            // Continues the numbering where the header stops: entry 0 of the second DIFAT sector
            // is FAT sector 109 + 127 = 236.
            size_t f = kHeaderDifatEntries + d * (kPerSector - 1) + i;
            Put32(p + 4 * i, f < fatSectors ? fatStart + static_cast<uint32_t>(f) : kFreeSect);
        }
        Put32(p + 4 * (kPerSector - 1), d + 1 < difatSectors ? difatStart + static_cast<uint32_t>(d) + 1 : kEndOfChain);
    }
    for (size_t i = 0; i < fat.size(); ++i) Put32(sector(fatStart) + 4 * i, fat[i]);  // FAT sectors are contiguous

    // Directory entries; the unused slots of the last sector stay empty with no links.
    uint8_t* dir = sector(dirStart);
    for (size_t i = 0; i < dirSectors * kSector / kDirEntrySize; ++i) {
        uint8_t* p = dir + i * kDirEntrySize;
        // Set for unused slots as well, because a link of 0 would point to the root entry.
        Put32(p + 68, kNoStream);
        Put32(p + 72, kNoStream);
        Put32(p + 76, kNoStream);
        if (i >= entries.size()) continue;
        const DirEntry& e = entries[i];
        const Node& n = *e.node;
        bool isRoot = (i == 0);
        std::u16string name = isRoot ? u"Root Entry" : n.name;
        for (size_t c = 0; c < name.size() && c < kMaxNameLength; ++c) Put16(p + 2 * c, name[c]);
        // The length is in bytes and counts the terminating zero: "Root Entry" has 10 units and
        // gives 22. It is capped like the loop above, so text and length agree.
        Put16(p + 64, static_cast<uint16_t>((std::min(name.size(), kMaxNameLength) + 1) * 2));
        p[66] = static_cast<uint8_t>(isRoot ? ElementType::Root : n.type);
        p[67] = e.black ? 1 : 0;
        Put32(p + 68, e.left);
        Put32(p + 72, e.right);
        Put32(p + 76, e.child);
        // For streams these fields stay zero from the initial fill.
        if (n.IsStorage()) {
            auto clsid = GuidToBytes(n.clsid);
            std::memcpy(p + 80, clsid.data(), 16);
            Put32(p + 96, n.stateBits);
            Put64(p + 100, isRoot ? 0 : n.created);  // the root keeps no creation time
            Put64(p + 108, n.modified);
        }
        // A plain storage has no content, so its start is 0; an empty stream keeps kEndOfChain.
        Put32(p + 116, n.type == ElementType::Stream || isRoot ? e.start : 0);
        Put64(p + 120, e.size);
    }

    // Indexing past the first sector is fine because the mini FAT sectors are consecutive. Without
    // small streams neither loop runs, so sector() is not called with the end marker.
    for (size_t i = 0; i < miniFat.size(); ++i) Put32(sector(miniFatStart) + 4 * i, miniFat[i]);
    for (size_t i = miniFat.size(); i < miniFatSectors * kPerSector; ++i) Put32(sector(miniFatStart) + 4 * i, kFreeSect);
    // For an empty mini stream the start is kEndOfChain, for which sector() would compute an
    // address far outside the buffers.
    if (!miniStream.empty()) std::memcpy(sector(miniStreamStart), miniStream.data(), miniStream.size());
    return encoded;
}

// Streams count in whole sectors, just as Pieces pads them: 700 bytes count as 1024.
uint64_t EncodedFile::Size() const {
    uint64_t size = front.size() + back.size();
    for (const Node* s : streams) size += (s->Size() + 511) / 512 * 512;
    return size;
}

// The pieces are views into this object and into the nodes, valid only while both exist unchanged.
// Written one after the other they make up the file.
std::vector<EncodedFile::Piece> EncodedFile::Pieces() const {
    // Static, so that the padding pieces can point to it after the function has returned.
    static const char kZeros[512] = {};
    std::vector<Piece> pieces{{front}};
    for (const Node* s : streams) {
        pieces.push_back(s->region.file ? Piece{{}, &s->region} : Piece{s->data});
        // Fills the last sector of the stream: 700 bytes leave 188 in it, so 324 zeros follow. A
        // stream that ends on a sector boundary gets no padding piece.
        if (s->Size() % 512 != 0) pieces.push_back({std::string_view(kZeros, 512 - s->Size() % 512)});
    }
    pieces.push_back({back});
    return pieces;
}

// Builds the whole file in memory, including the content of streams that lie in other files.
std::string EncodeCompoundFile(const Node& root) {
    const EncodedFile encoded = EncodeCompoundFileParts(root);
    std::string file;
    file.reserve(static_cast<size_t>(encoded.Size()));
    for (const EncodedFile::Piece& piece : encoded.Pieces()) {
        if (!piece.region) {
            file += piece.bytes;
            continue;
        }
        const size_t at = file.size();
        // Makes room first, so the region is read straight into its place in the result without a
        // second buffer.
        file.resize(at + static_cast<size_t>(piece.region->size), '\0');
        piece.region->file->ReadAt(piece.region->offset, file.data() + at, static_cast<size_t>(piece.region->size));
    }
    return file;
}

}  // namespace Stg
