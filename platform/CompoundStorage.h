#pragma once
// Storages and streams of compound files, our own in place of the platform's structured storage.
//
// An open file is held in memory as a tree; every handle of that file works on the same tree. Large
// stream contents need not be in memory: a stream in one run of sectors of an opened file stays in
// that file (read from it when asked), and a stream's content may be set to a region of another file
// (Stream::SetContentFromFile). The tree keeps such files open, so they stay readable when a rewrite
// replaces them at their path. Changes reach the disk by writing the whole file anew: to a temporary file in the same folder (or
// in the rewrite folder given with SetRewriteFolder), flushed to the disk, which then replaces the old
// file by a rename. A crash or a full disk in the middle therefore leaves the previous file as it was.
// The file is written
//   - when a handle through which something was changed is released,
//   - on Commit() of any handle,
//   - when the last handle of the file is released,
// whichever comes first, and only when something changed since the last write.
//
// Sharing: an open with ShareExclusive, and every open that may write, holds an exclusive advisory
// lock on the file (flock) until its last handle is released; a read-only open without
// ShareExclusive holds a shared lock. A conflicting open fails with Error::ShareViolation.
// Inside a file, an element opened with ShareExclusive cannot be opened a second time, and an open
// element (or a storage holding one) cannot be destroyed, renamed or replaced (AccessDenied).
//
// Names are UTF-8; in the file they are UTF-16, at most 31 code units, without / \ : ! and compared
// case-insensitively. Stream contents are raw bytes.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CompoundFileFormat.h"

namespace Stg {

// Access and sharing bits of an open (combine with |).
enum Mode : uint32_t {
    Read = 0x0,
    Write = 0x1,
    ReadWrite = 0x2,
    ShareExclusive = 0x10,
    Create = 0x1000,  // create: replace whatever has the name; without it an existing name fails
};

struct ElementStat {
    std::string name;  // UTF-8; for the root storage of a file, the file's path
    ElementType type = ElementType::Storage;
    uint64_t size = 0;  // bytes of a stream; 0 for a storage
    FileTime created = 0;
    FileTime modified = 0;  // streams keep no times (both 0)
    CLSID clsid;            // storages only
    uint32_t stateBits = 0;
};

enum class SeekOrigin { Begin, Current, End };

class Session;

class Stream {
public:
    ~Stream();  // writes the file when this handle changed it
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    ElementStat Stat() const;
    uint64_t GetSize() const;
    uint64_t Tell() const { return m_position; }

    // Reads up to 'count' bytes at the position and advances it; 0 at the end.
    size_t Read(void* buffer, size_t count);
    // Writes 'count' bytes at the position (a position past the end first extends the stream with
    // zeros) and advances it. All or nothing.
    Error Write(const void* data, size_t count);
    Error Seek(int64_t offset, SeekOrigin origin, uint64_t* newPosition = nullptr);
    Error SetSize(uint64_t size);

    // The whole content (empty when it cannot be read from its file); the position moves to the end.
    std::string ReadAll();
    Error WriteAll(std::string_view content);  // replaces the whole content
    // Replaces the whole content with 'content', taken over as it is (no copy of a stream of many
    // megabytes); 'content' is left empty. The position moves to the end, as after WriteAll.
    Error TakeContent(std::string&& content);
    // Replaces the whole content with bytes [offset, offset + size) of the regular file open at 'fd',
    // without reading them: the stream refers to the file (through a descriptor of its own, so 'fd'
    // may be closed at once) until it is changed or released, and a write of the store copies them
    // from there into the new file. The file must not change meanwhile. A content below 4096 bytes
    // (kept in the mini stream) is read at once. The position moves to the end. Fails with
    // InvalidParameter when 'fd' is no regular file or is shorter, MediumFull beyond 32 bits of size.
    // Reads of the stream read the file; a write or SetSize takes into memory what it needs of it.
    Error SetContentFromFile(int fd, uint64_t offset, uint64_t size);

    Error Commit();

private:
    friend class Storage;
    Stream(std::shared_ptr<Session> session, std::shared_ptr<Node> node, uint32_t mode);
    bool CanWrite() const;
    void Changed();  // marks the content changed (and the file to be written)

    std::shared_ptr<Session> m_session;
    std::shared_ptr<Node> m_node;
    uint32_t m_mode;
    uint64_t m_position = 0;
    bool m_changed = false;
};

class Storage {
public:
    // Opens an existing compound file. Fails with FileNotFound, ShareViolation, InvalidHeader or
    // DocFileCorrupt (a broken file is never half read).
    static std::unique_ptr<Storage> OpenFile(const std::string& path, uint32_t mode, Error* error = nullptr);
    // Creates a compound file (mode must allow writing); an existing file is replaced only with
    // Mode::Create, otherwise the result is FileAlreadyExists. The empty file is on the disk at once.
    static std::unique_ptr<Storage> CreateFile(const std::string& path, uint32_t mode, Error* error = nullptr);

    ~Storage();  // writes the file when this handle changed it or was the file's last handle
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    std::unique_ptr<Storage> OpenStorage(std::string_view name, uint32_t mode, Error* error = nullptr);
    std::unique_ptr<Storage> CreateStorage(std::string_view name, uint32_t mode, Error* error = nullptr);
    std::unique_ptr<Stream> OpenStream(std::string_view name, uint32_t mode, Error* error = nullptr);
    std::unique_ptr<Stream> CreateStream(std::string_view name, uint32_t mode, Error* error = nullptr);

    // The children in the file's order (shorter names first, then by upper-cased name).
    Error EnumElements(std::vector<ElementStat>& elements) const;
    std::vector<ElementStat> EnumElements() const;
    ElementStat Stat() const;
    // Removes a child storage (with all it holds) or stream.
    Error DestroyElement(std::string_view name);
    // Renames a child; fails with FileAlreadyExists when the new name is taken by another element.
    Error RenameElement(std::string_view oldName, std::string_view newName);
    Error SetClass(const CLSID& clsid);
    CLSID GetClass() const;
    // Copies the class id and every child of this storage into 'destination' (of this or another
    // file): child storages are merged into storages of the same name, other elements replaced.
    Error CopyTo(Storage& destination) const;

    Error Commit();
    bool CanWrite() const;
    // The folder in which the file's rewrites make their new file before it takes the file's place
    // (a folder of the same file system; "" is the file's own folder, the default). When the rename
    // from there is refused, the new file is made in the file's own folder after all.
    void SetRewriteFolder(const std::string& folder);
    // Removes from 'folder' the new files of rewrites of the file at 'path' that were cut off before
    // they took its place (their process killed): a rewrite holds a lock on its new file from the
    // start, so the new file of a rewrite still running is left alone.
    static void RemoveStaleRewrites(const std::string& folder, const std::string& path);

private:
    Storage(std::shared_ptr<Session> session, std::shared_ptr<Node> node, uint32_t mode);
    std::shared_ptr<Node> Find(std::u16string_view name) const;
    Error CheckChange(std::u16string_view name) const;
    std::shared_ptr<Node> OpenChild(std::string_view name, bool storage, uint32_t mode, Error* error);
    std::shared_ptr<Node> NewChild(std::string_view name, ElementType type, uint32_t mode, Error* error);
    void Touch();

    std::shared_ptr<Session> m_session;
    std::shared_ptr<Node> m_node;
    uint32_t m_mode;
    bool m_changed = false;
};

}  // namespace Stg
