#include "platform/Archive.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/TextCodec.h"

namespace {

// Chunks of a file loaded or stored a piece at a time.
constexpr size_t kChunk = size_t(1) << 20;

// A store into memory of this size or more asks for huge pages: a drawing's bytes are written once
// into fresh memory, and touching it page by page costs more than making the bytes where page
// faults are dear.
constexpr size_t kHugeBuffer = size_t(8) << 20;
constexpr size_t kHugePage = size_t(2) << 20;

void AdviseHugePages(const uint8_t* data, size_t capacity) {
    if (capacity < kHugeBuffer)
        return;
    const uintptr_t start = (reinterpret_cast<uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + capacity) & ~(kHugePage - 1);
    if (end > start)
        madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);  // advice only
}

}  // namespace

CArchive::CArchive() : m_mode(store) {}

CArchive::CArchive(std::vector<uint8_t> bytes) : m_mode(load), m_buf(std::move(bytes)) { m_total = m_buf.size(); }

CArchive::CArchive(const void* data, size_t size) : m_mode(load) {
    // A large input is copied where a large store would write it: into memory laid on huge pages.
    m_buf.reserve(size);
    AdviseHugePages(m_buf.data(), m_buf.capacity());
    m_buf.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    m_total = m_buf.size();
}

CArchive::CArchive(const std::string& path, Mode mode) : m_mode(mode), m_path(path) {
    m_file = std::fopen(path.c_str(), mode == store ? "wb" : "rb");
    if (!m_file)
        throw CArchiveException(mode == store ? CArchiveException::writeFailed : CArchiveException::endOfFile,
                                "cannot open " + path);
    if (mode == store) return;
    // A regular file of known size is read a chunk at a time as the load goes, so the whole file
    // is never held; anything else (a pipe, a file that tells no size) is read whole, to its end.
    struct stat st;
    if (fstat(fileno(m_file), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        m_total = static_cast<size_t>(st.st_size);
        std::setvbuf(m_file, nullptr, _IONBF, 0);  // chunks go straight into the buffer
        m_buf.reserve(std::min(kChunk, m_total));
        return;
    }
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, m_file)) > 0) m_buf.insert(m_buf.end(), chunk, chunk + n);
    const bool failed = std::ferror(m_file) != 0;
    std::fclose(m_file);
    m_file = nullptr;
    if (failed) throw CArchiveException(CArchiveException::generic, "cannot read " + path);
    m_total = m_buf.size();
}

std::unique_ptr<CArchive> CArchive::StoringInto(std::vector<uint8_t> room) {
    std::unique_ptr<CArchive> ar(new CArchive);
    room.clear();
    ar->m_buf.swap(room);
    return ar;
}

std::vector<uint8_t> CArchive::PreparedRoom(size_t capacity) {
    std::vector<uint8_t> room;
    room.reserve(capacity);
    AdviseHugePages(room.data(), room.capacity());
    room.resize(capacity);
    room.clear();
    return room;
}

void CArchive::KeepAsRoom(std::vector<uint8_t>& bytes) {
    const uintptr_t start = (reinterpret_cast<uintptr_t>(bytes.data()) + 4095) & ~uintptr_t(4095);
    // Only the pages the bytes fill: those beyond were handed over before or never touched, and a
    // small buffer kept after a large one would otherwise ask the system over all of it at each call.
    const uintptr_t end = (reinterpret_cast<uintptr_t>(bytes.data()) + bytes.size()) & ~uintptr_t(4095);
    if (end > start)
        madvise(reinterpret_cast<void*>(start), end - start, MADV_FREE);
    bytes.clear();
}

std::unique_ptr<CArchive> CArchive::OverDescriptor(int fd) {
    std::unique_ptr<CArchive> ar(new CArchive);
    ar->m_fd = fd;
    ar->m_buf.reserve(kChunk);
    return ar;
}

bool CArchive::NextChunk() {
    if (!m_file) return false;
    const size_t want = std::min(kChunk, m_total - m_base - m_buf.size());
    if (want == 0) return false;
    m_base += m_buf.size();
    m_pos = 0;
    m_buf.resize(want);
    const size_t got = std::fread(m_buf.data(), 1, want, m_file);
    m_buf.resize(got);
    if (got < want) {
        // The file shrank (or failed) under the load: the input ends where the bytes end.
        m_total = m_base + got;
    }
    return got > 0;
}

void CArchive::WriteOut() {
    const uint8_t* p = m_buf.data();
    size_t left = m_buf.size();
    while (left > 0) {
        const ssize_t n = ::write(m_fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw CArchiveException(CArchiveException::writeFailed, "cannot write the archive");
        p += n;
        left -= static_cast<size_t>(n);
    }
    m_base += m_buf.size();
    m_buf.clear();
}

std::vector<uint8_t> CArchive::TakeBuffer() {
    RequireStoring();
    std::vector<uint8_t> out;
    out.swap(m_buf);
    m_flushed = 0;
    return out;
}

void CArchive::Grow(size_t more) {
    if (m_fd >= 0) {
        if (!m_buf.empty()) WriteOut();
        m_buf.reserve(std::max(kChunk, more));
        return;
    }
    MakeRoom(std::max<size_t>({m_buf.size() + more, m_buf.capacity() * 2, 4096}));
}

std::vector<uint8_t> CArchive::TakeBytes() {
    RequireLoading();
    if (m_file) throw CArchiveException(CArchiveException::generic, "archive loads a file");
    std::vector<uint8_t> out;
    out.swap(m_buf);
    m_pos = m_base = m_total = 0;
    return out;
}

void CArchive::Reserve(size_t size) { MakeRoom(size); }

void CArchive::MakeRoom(size_t capacity) {
    if (capacity <= m_buf.capacity())
        return;
    if (capacity < kHugeBuffer) {
        m_buf.reserve(capacity);
        return;
    }
    // The new room is advised before the bytes so far are copied into it.
    std::vector<uint8_t> room;
    room.reserve(capacity);
    AdviseHugePages(room.data(), room.capacity());
    room.assign(m_buf.begin(), m_buf.end());
    m_buf.swap(room);
}

TextCodec::GbkConverter& CArchive::Codec() {
    thread_local TextCodec::GbkConverter codec;
    return codec;
}

CArchive::~CArchive() {
    if (m_file) std::fclose(m_file);  // an archive not closed by its user: drop silently, as abort
}

void CArchive::Flush() {
    if (m_mode != store) return;
    if (m_fd >= 0) {
        WriteOut();
        return;
    }
    if (!m_file) return;
    size_t n = m_buf.size() - m_flushed;
    if (n && std::fwrite(m_buf.data() + m_flushed, 1, n, m_file) != n)
        throw CArchiveException(CArchiveException::writeFailed, "cannot write " + m_path);
    m_flushed = m_buf.size();
    if (std::fflush(m_file) != 0) throw CArchiveException(CArchiveException::writeFailed, "cannot write " + m_path);
}

void CArchive::Close() {
    if (!m_file) return;
    if (m_mode == store) Flush();
    std::FILE* f = m_file;
    m_file = nullptr;
    if (std::fclose(f) != 0) throw CArchiveException(CArchiveException::writeFailed, "cannot write " + m_path);
}

void CArchive::RequireStoring() const {
    if (m_mode != store) throw CArchiveException(CArchiveException::readOnly, "archive is loading");
}

void CArchive::RequireLoading() const {
    if (m_mode != load) throw CArchiveException(CArchiveException::readOnly, "archive is storing");
}

void CArchive::Write(const void* data, size_t size) {
    RequireStoring();
    const auto* p = static_cast<const uint8_t*>(data);
    if (m_buf.capacity() - m_buf.size() < size) Grow(size);
    m_buf.insert(m_buf.end(), p, p + size);
}

void CArchive::Read(void* data, size_t size) {
    RequireLoading();
    auto* out = static_cast<uint8_t*>(data);
    while (size > 0) {
        if (size > GetRemaining()) {
            m_pos = m_buf.size();
            m_base = m_total - m_pos;
            throw CArchiveException(CArchiveException::endOfFile, "unexpected end of archive");
        }
        if (m_pos == m_buf.size() && !NextChunk()) continue;  // the input ended early: thrown above
        const size_t n = std::min(size, m_buf.size() - m_pos);
        std::memcpy(out, m_buf.data() + m_pos, n);
        out += n;
        m_pos += n;
        size -= n;
    }
}

bool CArchive::SkipIfNext(const void* bytes, size_t size) {
    if (m_mode != load || size > m_buf.size() - m_pos || std::memcmp(m_buf.data() + m_pos, bytes, size) != 0)
        return false;
    m_pos += size;
    return true;
}

void CArchive::CheckCount(uint64_t count, size_t itemSize) const {
    if (itemSize == 0) itemSize = 1;
    if (count > GetRemaining() / itemSize)
        throw CArchiveException(CArchiveException::badFormat, "count larger than the remaining archive");
}

void CArchive::WriteRawString(std::string_view bytes) {
    const size_t n = bytes.size();
    if (n < 255) {
        *this << static_cast<uint8_t>(n);
    } else if (n < 0xFFFE) {
        *this << static_cast<uint8_t>(0xFF) << static_cast<uint16_t>(n);
    } else {
        if (n > 0xFFFFFFFFu) throw CArchiveException(CArchiveException::generic, "string too long");
        *this << static_cast<uint8_t>(0xFF) << static_cast<uint16_t>(0xFFFF) << static_cast<uint32_t>(n);
    }
    Write(bytes.data(), n);
}

std::string CArchive::ReadStringBytes(bool& wide) {
    wide = false;
    uint8_t b;
    *this >> b;
    uint64_t len = b;
    if (b == 0xFF) {
        uint16_t w;
        *this >> w;
        if (w == 0xFFFE) {
            // Wide string marker: the length prefix follows again, counting 16-bit characters.
            wide = true;
            *this >> b;
            len = b;
            if (b == 0xFF) {
                *this >> w;
                len = w;
                if (w == 0xFFFF) {
                    uint32_t d;
                    *this >> d;
                    len = d;
                }
            }
            len *= 2;
        } else if (w == 0xFFFF) {
            uint32_t d;
            *this >> d;
            len = d;
        } else {
            len = w;
        }
    }
    CheckCount(len, 1);
    std::string out(static_cast<size_t>(len), '\0');
    Read(out.data(), out.size());
    return out;
}

std::string CArchive::ReadRawString() {
    bool wide;
    std::string bytes = ReadStringBytes(wide);
    if (!wide) return bytes;
    std::u16string u(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < u.size(); ++i)
        u[i] = static_cast<char16_t>(static_cast<uint8_t>(bytes[2 * i]) | (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
    return Codec().ToGbk(TextCodec::Utf16ToUtf8(u));
}

void CArchive::WriteString(std::string_view utf8) { WriteRawString(Codec().ToGbk(utf8)); }

std::string CArchive::ReadString() {
    bool wide;
    std::string bytes = ReadStringBytes(wide);
    if (!wide) return Codec().ToUtf8(bytes);
    std::u16string u(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < u.size(); ++i)
        u[i] = static_cast<char16_t>(static_cast<uint8_t>(bytes[2 * i]) | (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
    return TextCodec::Utf16ToUtf8(u);
}

void CArchive::WriteCount(uint32_t count) {
    if (count < 0xFFFF) {
        *this << static_cast<uint16_t>(count);
    } else {
        *this << static_cast<uint16_t>(0xFFFF) << count;
    }
}

uint32_t CArchive::ReadCount() {
    uint16_t w;
    *this >> w;
    if (w != 0xFFFF) return w;
    uint32_t d;
    *this >> d;
    return d;
}
