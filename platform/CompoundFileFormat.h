#pragma once
// The compound file format ("structured storage" files): a tree of storages and streams packed
// into fixed-size sectors. This header is the codec only: a whole file's bytes <-> an element tree
// held in memory. Opening, locking and safe rewriting live in CompoundStorage.h.
//
// Written files use major version 3 (512-byte sectors, 64-byte mini sectors, mini-stream cut-off
// 4096); version 3 and version 4 (4096-byte sectors) files are read.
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
    AccessDenied = static_cast<int32_t>(0x80030005u),  // mode forbids it, or the element is open
    ShareViolation = static_cast<int32_t>(0x80030020u),  // another opener holds the file
    FileAlreadyExists = static_cast<int32_t>(0x80030050u),
    InvalidParameter = static_cast<int32_t>(0x80030057u),
    MediumFull = static_cast<int32_t>(0x80030070u),
    InvalidHeader = static_cast<int32_t>(0x800300FBu),  // not a compound file
    InvalidName = static_cast<int32_t>(0x800300FCu),
    InvalidFlag = static_cast<int32_t>(0x800300FFu),
    WriteFault = static_cast<int32_t>(0x80030103u),
    DocFileCorrupt = static_cast<int32_t>(0x80030109u),  // a compound file with broken structure
};

enum class ElementType : uint8_t { Storage = 1, Stream = 2, Root = 5 };

// Longest element name, in UTF-16 code units.
inline constexpr size_t kMaxNameLength = 31;

// One element of the tree. A storage (or the root) has children, a stream has data.
struct Node {
    std::u16string name;
    ElementType type = ElementType::Storage;
    CLSID clsid;
    uint32_t stateBits = 0;
    FileTime created = 0;
    FileTime modified = 0;
    std::string data;                            // stream content
    std::vector<std::shared_ptr<Node>> children; // kept in the format's order (CompareNames)
    std::weak_ptr<Node> parent;

    // Bookkeeping of the open handles (not stored in the file).
    int openCount = 0;
    bool openExclusive = false;

    bool IsStorage() const { return type != ElementType::Stream; }
};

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

// Serialises the tree below 'root' into a complete file.
std::string EncodeCompoundFile(const Node& root);

// The same file in pieces, without copying the large streams: their bytes are borrowed from the tree
// (valid while it stays unchanged). The file is the pieces one after another.
struct EncodedFile {
    std::string front;                      // the header and the sectors before the first sector stream
    std::vector<std::string_view> streams;  // the sector streams' bytes, each padded to whole sectors
    std::string back;                       // the FAT and DIFAT sectors after them
    size_t Size() const;
    std::vector<std::string_view> Pieces() const;  // front, each stream and its padding, back
};
EncodedFile EncodeCompoundFileParts(const Node& root);

}  // namespace Stg
