#pragma once
// CArchive: the framework's binary archive, little-endian, over a memory buffer or a file.
//
// Store mode appends to a buffer (and, for a file, writes it out on Flush/Close; over a descriptor,
// whenever about a megabyte has piled up). Load mode reads a buffer that holds the whole input, or a
// file of known size a megabyte at a time; either way every read knows how many bytes remain: a load
// never reads past its input and never allocates more than the remaining bytes could hold. Failures
// are thrown as CArchiveException.
//
// Strings are UTF-8 inside the program and stored as the system's 8-bit GBK text in the framework's
// length-prefixed form: a length below 255 in one byte; 0xFF and a 16-bit length below 0xFFFE;
// 0xFF 0xFFFF and a 32-bit length. A load also reads the wide form (0xFF 0xFFFE, then the length
// prefix again counting 16-bit characters).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TextCodec.h"

class CArchiveException : public std::runtime_error {
public:
    enum Cause {
        generic = 1,
        endOfFile,     // the input ended before the value
        badFormat,     // the bytes cannot be what they claim (a count larger than the input, an unknown kind)
        writeFailed,   // the file could not be written
        readOnly,      // a store operation on a loading archive, or the reverse
        badSchema,
    };
    CArchiveException(Cause cause, const std::string& what) : std::runtime_error(what), m_cause(cause) {}
    Cause m_cause;
};

class CArchive {
public:
    enum class Mode { store, load };
    static constexpr Mode store = Mode::store;
    static constexpr Mode load = Mode::load;

    // A storing archive over memory; GetBuffer() gives the bytes.
    CArchive();
    // A loading archive over a copy of 'bytes'.
    explicit CArchive(std::vector<uint8_t> bytes);
    CArchive(const void* data, size_t size);
    // A file: store writes the bytes on Flush/Close; load reads the file in chunks (the input is the
    // file as long as it was when opened; one whose size cannot be told is read whole at once).
    // Throws on open failure.
    CArchive(const std::string& path, Mode mode);
    // A storing archive that writes to the open descriptor 'fd' in chunks as the bytes pile up and on
    // Flush; the caller keeps the descriptor. A failed write throws writeFailed.
    static std::unique_ptr<CArchive> OverDescriptor(int fd);
    // A storing archive over memory that writes into the room of 'room': its bytes are dropped and
    // its capacity used, so that a store like the last one touches no fresh memory.
    static std::unique_ptr<CArchive> StoringInto(std::vector<uint8_t> room);
    // Memory for a later StoringInto of 'capacity' bytes, made as a store of that size makes its own
    // (huge pages asked for) and every page of it written once: the calling thread meets the new pages
    // instead of the store. Empty.
    static std::vector<uint8_t> PreparedRoom(size_t capacity);
    // Empties 'bytes' for a later StoringInto, keeping their capacity; meanwhile the system may take
    // back the whole pages the bytes filled (a later store then finds them zeroed, else as they were).
    static void KeepAsRoom(std::vector<uint8_t>& bytes);
    ~CArchive();

    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsStoring() const { return m_mode == store; }
    bool IsLoading() const { return m_mode == load; }

    // Store mode: the bytes written so far (over a descriptor: those not yet written out).
    const std::vector<uint8_t>& GetBuffer() const { return m_buf; }
    // Store mode: how many bytes were stored in all, written out or not.
    size_t GetStoredSize() const { return m_base + m_buf.size(); }
    // Store mode: hands the bytes written so far over to the caller (the archive is empty after).
    std::vector<uint8_t> TakeBuffer();
    // Load mode over bytes in memory: hands them back to the caller, read or not (nothing is left to
    // read after), so that their memory can serve a later store (StoringInto).
    std::vector<uint8_t> TakeBytes();
    // Store mode: makes room for 'size' bytes in all, so a store of about that size grows the
    // buffer once.
    void Reserve(size_t size);
    // Load mode: bytes not yet read; position of the next read.
    size_t GetRemaining() const { return m_total - m_base - m_pos; }
    size_t GetPosition() const { return m_base + m_pos; }
    bool IsEnd() const { return GetRemaining() == 0; }

    // Writes a storing file archive's bytes to its file (and keeps storing). Throws writeFailed.
    void Flush();
    // Flushes a storing file archive and closes the file. Safe to call twice.
    void Close();

    // Raw bytes.
    void Write(const void* data, size_t size);
    void Read(void* data, size_t size);  // throws endOfFile when fewer bytes remain

    // Load mode: when the next 'size' bytes are those of 'bytes', reads past them and answers true;
    // otherwise reads nothing (also when they cannot be looked at without a read from the file).
    bool SkipIfNext(const void* bytes, size_t size);

    // Throws badFormat unless 'count' items of 'itemSize' bytes can still follow in the input.
    void CheckCount(uint64_t count, size_t itemSize) const;

    CArchive& operator<<(int8_t v) { return Put(v); }
    CArchive& operator<<(uint8_t v) { return Put(v); }
    CArchive& operator<<(int16_t v) { return Put(v); }
    CArchive& operator<<(uint16_t v) { return Put(v); }
    CArchive& operator<<(int32_t v) { return Put(v); }
    CArchive& operator<<(uint32_t v) { return Put(v); }
    CArchive& operator<<(int64_t v) { return Put(v); }
    CArchive& operator<<(uint64_t v) { return Put(v); }
    CArchive& operator<<(float v) { return Put(v); }
    CArchive& operator<<(double v) { return Put(v); }
    CArchive& operator<<(const std::string& utf8) { WriteString(utf8); return *this; }
    CArchive& operator<<(const char* utf8) { WriteString(utf8); return *this; }

    CArchive& operator>>(int8_t& v) { return Get(v); }
    CArchive& operator>>(uint8_t& v) { return Get(v); }
    CArchive& operator>>(int16_t& v) { return Get(v); }
    CArchive& operator>>(uint16_t& v) { return Get(v); }
    CArchive& operator>>(int32_t& v) { return Get(v); }
    CArchive& operator>>(uint32_t& v) { return Get(v); }
    CArchive& operator>>(int64_t& v) { return Get(v); }
    CArchive& operator>>(uint64_t& v) { return Get(v); }
    CArchive& operator>>(float& v) { return Get(v); }
    CArchive& operator>>(double& v) { return Get(v); }
    CArchive& operator>>(std::string& utf8) { utf8 = ReadString(); return *this; }

    // Text: UTF-8 converted to GBK and written in the length-prefixed form; read back to UTF-8.
    void WriteString(std::string_view utf8);
    std::string ReadString();
    // The same form without conversion (bytes as they stand).
    void WriteRawString(std::string_view bytes);
    std::string ReadRawString();

    // Counts: a 16-bit word below 0xFFFF, else 0xFFFF and a 32-bit count.
    void WriteCount(uint32_t count);
    uint32_t ReadCount();

    // The framework's object map of this archive, for records written in its object form (a class
    // record the first time a class appears, a reference to it later): classes and objects are
    // counted together from 1 in the order they first appear.
    struct ObjectMap {
        uint32_t count = 0;
        std::map<std::string, uint32_t> classIndex;  // storing: class name -> its index
        std::map<uint32_t, std::string> classAt;     // loading: index -> class name
    };
    ObjectMap& GetObjectMap() { return m_objectMap; }

private:
    // Fixed-size values are the bulk of every record: both directions are inline, with the checks
    // of Write and Read.
    template <class T> CArchive& Put(T v) {
        static_assert(std::is_arithmetic_v<T>);
        if (m_mode != store) RequireStoring();
        if (m_buf.capacity() - m_buf.size() < sizeof v) Grow(sizeof v);
        // One insert of all the bytes into the room made (bytes pushed one by one are each checked
        // and counted again; a resize would clear them first, through a call).
        uint8_t bytes[sizeof v];
        std::memcpy(bytes, &v, sizeof v);  // the platform is little-endian
        m_buf.insert(m_buf.end(), bytes, bytes + sizeof v);
        return *this;
    }
    template <class T> CArchive& Get(T& v) {
        static_assert(std::is_arithmetic_v<T>);
        if (m_mode != load || sizeof v > m_buf.size() - m_pos) {
            Read(&v, sizeof v);  // throws
            return *this;
        }
        std::memcpy(&v, m_buf.data() + m_pos, sizeof v);
        m_pos += sizeof v;
        return *this;
    }
    // Makes room for at least 'more' bytes, doubling the capacity (over a descriptor: writes the
    // bytes out first once a chunk has piled up).
    void Grow(size_t more);
    // Gives the buffer room for 'capacity' bytes in all.
    void MakeRoom(size_t capacity);
    // Over a descriptor: writes the buffer out and empties it.
    void WriteOut();
    // Loading in chunks: moves on to the next chunk of the file; false at the end of the input.
    bool NextChunk();
    // GBK conversion with converters opened once per thread: archives come and go by the thousand
    // (a figure written and read back), and opening a converter costs more than a record.
    static TextCodec::GbkConverter& Codec();
    void RequireStoring() const;
    void RequireLoading() const;
    // The raw string form; 'wide' tells whether the bytes are UTF-16LE.
    std::string ReadStringBytes(bool& wide);

    Mode m_mode;
    // Store: the bytes not yet written out. Load: the input, or the chunk of it read last.
    std::vector<uint8_t> m_buf;
    size_t m_pos = 0;    // load: next byte in m_buf
    size_t m_base = 0;   // offset of m_buf's first byte in the whole stream
    size_t m_total = 0;  // load: the size of the whole input
    int m_fd = -1;       // store over a descriptor (not owned)
    std::FILE* m_file = nullptr;
    size_t m_flushed = 0;
    std::string m_path;
    ObjectMap m_objectMap;
};

static_assert(sizeof(float) == 4 && sizeof(double) == 8);
