#pragma once
// The compound file format ("structured storage" files): a tree of storages and streams packed
// into fixed-size sectors. This header is the codec: a file (its bytes in memory, or an open file)
// <-> an element tree, and the stream contents that lie in files rather than in memory. Opening,
// locking and safe rewriting live in CompoundStorage.h.
//
// Written files use major version 3 (512-byte sectors, 64-byte mini sectors, mini-stream cut-off
// 4096); version 3 and version 4 (4096-byte sectors) files are read.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Guid.h"

namespace Stg {

// 100-nanosecond intervals since 1601-01-01 UTC, the time stamp of directory entries.
using FileTime = uint64_t;
FileTime FileTimeNow();
FileTime FileTimeFromUnix(int64_t seconds, uint32_t nanoseconds = 0);
int64_t FileTimeToUnix(FileTime time);  // whole seconds

// Result codes of storage operations. The values are those the platform's structured storage
// reports, so callers that pass a failure on as a number keep the familiar codes.
enum class Error : int32_t {
    None = 0,
    InvalidFunction = static_cast<int32_t>(0x80030001u),
    FileNotFound = static_cast<int32_t>(0x80030002u),  // also: no element of that name
    PathNotFound = static_cast<int32_t>(0x80030003u),
    TooManyOpenFiles = static_cast<int32_t>(0x80030004u),
    AccessDenied = static_cast<int32_t>(0x80030005u),  // mode forbids it, or the element is open
    ShareViolation = static_cast<int32_t>(0x80030020u),  // another opener holds the file
    FileAlreadyExists = static_cast<int32_t>(0x80030050u),
    InvalidParameter = static_cast<int32_t>(0x80030057u),
    MediumFull = static_cast<int32_t>(0x80030070u),
    InvalidHeader = static_cast<int32_t>(0x800300FBu),  // not a compound file
    InvalidName = static_cast<int32_t>(0x800300FCu),
    InvalidFlag = static_cast<int32_t>(0x800300FFu),
    ReadFault = static_cast<int32_t>(0x8003001Eu),  // a file could not be read (or became shorter)
    WriteFault = static_cast<int32_t>(0x80030103u),
    DocFileCorrupt = static_cast<int32_t>(0x80030109u),  // a compound file with broken structure
};

enum class ElementType : uint8_t { Storage = 1, Stream = 2, Root = 5 };

// Longest element name, in UTF-16 code units.
inline constexpr size_t kMaxNameLength = 31;
// Streams shorter than this are kept in the mini stream, the others in sectors of their own.
inline constexpr uint64_t kMiniStreamCutoff = 4096;

// ---- contents that lie in files ------------------------------------------------------------

// An open file that stream contents refer to. It has a descriptor of its own, closed when the last
// reference goes: the descriptor it was made from may be closed at once. That descriptor is a new
// open of the same file where the system allows it (a duplicate otherwise), so a lock taken through
// the original is not kept alive by the contents that refer to the file. The file must not change
// while it is referred to.
class SharedFile {
public:
    // The regular file open at 'fd'; null, with the error, when it is none or cannot be read.
    static std::shared_ptr<const SharedFile> Share(int fd, Error* error = nullptr);
    ~SharedFile();
    SharedFile(const SharedFile&) = delete;
    SharedFile& operator=(const SharedFile&) = delete;

    int Fd() const { return m_fd; }
    // Reads exactly 'count' bytes at 'offset'; fewer (an input error, or a file that became shorter)
    // is Error::ReadFault.
    Error ReadAt(uint64_t offset, void* buffer, size_t count) const;
    // Appends bytes [offset, offset + count) of this file to the file open at 'out' (at its position):
    // copied by the kernel (copy_file_range) where it can, else through a buffer of 1 MB. Returns 0,
    // -1 when this file cannot be read (or became shorter), or the errno of the failed write.
    int CopyTo(uint64_t offset, uint64_t count, int out) const;

private:
    explicit SharedFile(int fd) : m_fd(fd) {}
    int m_fd;
};

// Bytes [offset, offset + size) of a shared file.
struct FileRegion {
    std::shared_ptr<const SharedFile> file;  // null: no region
    uint64_t offset = 0;
    uint64_t size = 0;
};

// What this layer does with files, for tests: that large contents go from file to file without being
// read into memory, and that both ways of copying write the same bytes.
struct FileIoStats {
    std::atomic<uint64_t> bytesRead{0};     // read from files into memory (structure and contents)
    std::atomic<uint64_t> bytesCopied{0};   // copied from a file into a written file
    std::atomic<bool> copyFileRange{true};  // false: copies always go through the buffer
};
FileIoStats& FileIo();

// ---- the tree ------------------------------------------------------------------------------

// One element of the tree. A storage (or the root) has children, a stream has content: bytes in
// memory ('data'), or a region of a file ('region', then 'data' is empty). Only contents of
// kMiniStreamCutoff bytes or more, which have sectors of their own, lie in files; a copy of the
// node shares the file.
struct Node {
    std::u16string name;
    ElementType type = ElementType::Storage;
    CLSID clsid;
    uint32_t stateBits = 0;
    FileTime created = 0;
    FileTime modified = 0;
    std::string data;                            // stream content held in memory
    FileRegion region;                           // or stream content that lies in a file
    std::vector<std::shared_ptr<Node>> children; // kept in the format's order (CompareNames)
    std::weak_ptr<Node> parent;

    // Bookkeeping of the open handles (not stored in the file).
    int openCount = 0;
    bool openExclusive = false;

    bool IsStorage() const { return type != ElementType::Stream; }
    uint64_t Size() const { return region.file ? region.size : data.size(); }  // of the content
};

// Bytes [offset, offset + count) of a stream's content (within its size), from memory or its file.
Error ReadContent(const Node& node, uint64_t offset, void* buffer, size_t count);
// Takes a content that lies in a file into memory.
Error LoadContent(Node& node);
// Cuts the content to 'size' bytes or extends it with zeros. A content in a file stays there when it
// is cut to kMiniStreamCutoff bytes or more; otherwise what is kept of it is read into memory.
Error ResizeContent(Node& node, uint64_t size);
// The content becomes bytes [offset, offset + size) of the regular file open at 'fd' (see SharedFile).
// A content below kMiniStreamCutoff is read into memory at once (it goes to the mini stream, which is
// made in memory anyway). InvalidParameter when 'fd' is no regular file or the file is shorter.
Error AssignFileRegion(Node& node, int fd, uint64_t offset, uint64_t size);

// The format's name order: shorter names first, equal lengths compared code unit by code unit
// after upper-casing. Zero means the same element name (names are case-insensitive).
int CompareNames(std::u16string_view a, std::u16string_view b);

// True when 'name' can name an element: 1 to 31 code units, none of them / \ : ! or NUL, and
// surrogates only in pairs.
bool IsValidName(std::u16string_view name);

// Parses a whole file. On success 'root' holds the tree (its type is Root). A sector that two
// chains share (or a chain and the directory, the FAT or the DIFAT), and an element name that is
// not valid, make the file DocFileCorrupt.
Error DecodeCompoundFile(std::string_view bytes, std::shared_ptr<Node>& root);
// The same for an open file, without reading it whole: the header, the FAT, the DIFAT, the directory,
// the mini FAT and the mini stream are read; a stream in sectors of its own whose chain is one run of
// sectors becomes a region of 'file', any other is read into memory. The checks and the results are
// those of the bytes (ReadFault when the file cannot be read).
Error DecodeCompoundFile(const std::shared_ptr<const SharedFile>& file, std::shared_ptr<Node>& root);

// Serialises the tree below 'root' into a complete file. Contents in files are read in (a failure to
// read one leaves its place unfilled): a tree that has such contents is better written in pieces.
std::string EncodeCompoundFile(const Node& root);

// The same file in pieces, without copying the large streams: their contents are borrowed from the
// tree (valid while it stays unchanged). The file is the pieces one after another.
struct EncodedFile {
    std::string front;                // the header and the sectors before the first sector stream
    std::vector<const Node*> streams; // the sector streams, each padded to whole sectors
    std::string back;                 // the FAT and DIFAT sectors after them
    uint64_t Size() const;
    // Bytes in memory, or (with 'region' set) a region of a file.
    struct Piece {
        std::string_view bytes;
        const FileRegion* region = nullptr;
    };
    std::vector<Piece> Pieces() const;  // front, each stream and its padding, back
};
EncodedFile EncodeCompoundFileParts(const Node& root);

}  // namespace Stg
