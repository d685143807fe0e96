/*
 * Reads the whole file into memory in the constructor and builds the tables there; the lookups
 * afterwards only use those. The order of building matters: the FAT comes first because the
 * directory and the mini FAT are chains through it, and the mini stream needs the root entry.
 * Callers check IsOk, then go from Root through Children or Find to an entry and pass it to
 * Content. Entries are handed out as pointers into the reader, so they live only as long as it
 * does.
 */
#pragma once
// A small compound-file reader written from the file format alone, apart from the platform's
// storage code, so that the tests read what the store wrote the way any other reader would: the
// header, the FAT from the header's DIFAT, the directory, the mini stream, and the red-black tree of
// each storage's children walked in order.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

class MiniCompoundReader {
public:
    struct Entry {
        std::u16string name;
        int type = 0;  // 1 storage, 2 stream, 5 root
        // These are indices into the directory; 0xFFFFFFFF means no entry.
        uint32_t left = 0xFFFFFFFF, right = 0xFFFFFFFF, child = 0xFFFFFFFF;
        uint8_t clsid[16] = {};
        uint32_t start = 0;
        uint64_t size = 0;
    };

    explicit MiniCompoundReader(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        m_file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (m_file.size() < 512 || U32(0) != 0xE011CFD0u || U32(4) != 0xE11AB1A1u) return;
        // The header stores sizes as powers of two: 9 gives 512-byte sectors, 6 gives 64-byte mini
        // sectors.
        m_sector = 1u << U16(0x1E);
        m_mini = 1u << U16(0x20);
        m_cutoff = U32(0x38);
        const uint32_t fatSectors = U32(0x2C);
        // The header has room for 109 FAT sector numbers. With 512-byte sectors that maps 109 *
        // 128 = 13952 sectors, about 7 MB.
        for (uint32_t i = 0; i < fatSectors && i < 109; ++i) {
            const uint32_t s = U32(0x4C + 4 * i);
            for (uint32_t k = 0; k < m_sector / 4; ++k) m_fat.push_back(U32(Offset(s) + 4 * k));
        }
        const std::string dir = Chain(U32(0x30), UINT64_MAX);
        // Unused slots are kept too, since left, right and child count every 128-byte slot.
        for (size_t at = 0; at + 128 <= dir.size(); at += 128) {
            Entry e;
            const uint16_t len = uint16_t(uint8_t(dir[at + 64]) | uint8_t(dir[at + 65]) << 8);
            // The length is in bytes and includes the closing null, which the bound leaves out:
            // length 10 gives four characters.
            for (size_t i = 0; i + 2 < len; i += 2)
                e.name.push_back(char16_t(uint8_t(dir[at + i]) | uint8_t(dir[at + i + 1]) << 8));
            e.type = uint8_t(dir[at + 66]);
            e.left = Le32(dir, at + 0x44);
            e.right = Le32(dir, at + 0x48);
            e.child = Le32(dir, at + 0x4C);
            for (int i = 0; i < 16; ++i) e.clsid[i] = uint8_t(dir[at + 0x50 + size_t(i)]);
            e.start = Le32(dir, at + 0x74);
            e.size = Le32(dir, at + 0x78) | uint64_t(Le32(dir, at + 0x7C)) << 32;
            m_entries.push_back(e);
        }
        if (m_entries.empty()) return;
        const std::string minifat = Chain(U32(0x3C), UINT64_MAX);
        for (size_t at = 0; at + 4 <= minifat.size(); at += 4) m_minifat.push_back(Le32(minifat, at));
        // The root entry's start and size describe the mini stream, not content of its own.
        m_ministream = Chain(m_entries[0].start, m_entries[0].size);
        m_ok = true;
    }

    bool IsOk() const { return m_ok; }
    const Entry& Root() const { return m_entries[0]; }
    // The children of a storage by their UTF-16 names, in the tree's order.
    std::vector<const Entry*> Children(const Entry& storage) const {
        std::vector<const Entry*> out;
        Walk(storage.child, out);
        return out;
    }
    const Entry* Find(const Entry& storage, const std::u16string& name) const {
        // The match is exact, including case.
        for (const Entry* e : Children(storage))
            if (e->name == name) return e;
        return nullptr;
    }
    // Follows a path of names from the root; null when a step is missing.
    const Entry* Find(const std::vector<std::u16string>& path) const {
        // An empty path gives the root itself.
        const Entry* at = &Root();
        for (const std::u16string& name : path)
            if (!(at = Find(*at, name))) return nullptr;
        return at;
    }
    std::string Content(const Entry& stream) const {
        // Streams below the cutoff lie in the mini stream; one of exactly the cutoff size uses the
        // FAT.
        if (stream.size < m_cutoff) {
            std::string out;
            for (uint32_t s = stream.start; s < 0xFFFFFFFA && out.size() < stream.size && s < m_minifat.size();
                 s = m_minifat[s])
                out.append(m_ministream, size_t(s) * m_mini, m_mini);
            // Cuts the last mini sector to size: 100 bytes take two of 64, and 28 are dropped.
            out.resize(size_t(stream.size));
            return out;
        }
        return Chain(stream.start, stream.size);
    }

private:
    uint32_t U16(size_t at) const { return uint32_t(m_file[at]) | uint32_t(m_file[at + 1]) << 8; }
    uint32_t U32(size_t at) const { return U16(at) | U16(at + 2) << 16; }
    static uint32_t Le32(const std::string& s, size_t at) {
        return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 | uint32_t(uint8_t(s[at + 2])) << 16 |
               uint32_t(uint8_t(s[at + 3])) << 24;
    }
    // The header takes the place of one sector, so sector 0 starts at 512 when sectors are 512
    // bytes.
    size_t Offset(uint32_t sector) const { return size_t(sector + 1) * m_sector; }
    std::string Chain(uint32_t start, uint64_t size) const {
        std::string out;
        // Values above 0xFFFFFFFA are markers such as end of chain, not sectors. UINT64_MAX as
        // size means the whole chain, untrimmed.
        for (uint32_t s = start; s < 0xFFFFFFFA && s < m_fat.size() && out.size() < size; s = m_fat[s]) {
            if (Offset(s) + m_sector > m_file.size()) break;
            out.append(reinterpret_cast<const char*>(m_file.data()) + Offset(s), m_sector);
        }
        if (size != UINT64_MAX && out.size() > size) out.resize(size_t(size));
        return out;
    }
    void Walk(uint32_t id, std::vector<const Entry*>& out) const {
        // The "no entry" value is beyond the list, so it ends the recursion here.
        if (id >= m_entries.size()) return;
        Walk(m_entries[id].left, out);
        out.push_back(&m_entries[id]);
        Walk(m_entries[id].right, out);
    }

    std::vector<uint8_t> m_file;
    uint32_t m_sector = 512, m_mini = 64, m_cutoff = 4096;
    std::vector<uint32_t> m_fat, m_minifat;
    std::vector<Entry> m_entries;
    std::string m_ministream;
    bool m_ok = false;
};
