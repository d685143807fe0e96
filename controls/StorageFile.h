#pragma once
// CStorageFile: one open compound file with a stack of entered storages. The top of the stack is
// the current storage, the bottom the file's root; element operations work on the current storage.
// A second, separate stack (EnterNextStorage/ExitNextStorage) exists on files opened with
// OpenStorageFile.
//
// Modes are the Stg::Mode bits; the editor passes Stg::ReadWrite | Stg::ShareExclusive (0x12).
// Names and paths are UTF-8; text streams hold the given bytes as they are, without terminator
// (callers that keep 8-bit text convert it themselves).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CompoundStorage.h"

class CStorageFile {
public:
    CStorageFile();
    virtual ~CStorageFile();
    CStorageFile(const CStorageFile&) = delete;  // it owns the open file's storages
    CStorageFile& operator=(const CStorageFile&) = delete;

    // Both close a file still open first. The root becomes the current storage. 'error' (when
    // given) receives why an open failed: Stg::Error::InvalidHeader or DocFileCorrupt for a file that
    // is there but is no sound compound file.
    bool OpenStorageFile(const std::string& path, uint32_t mode, Stg::Error* error = nullptr);
    bool CreateStorageFile(const std::string& path, uint32_t mode);

    // Opens a child storage of the current storage and makes it current; false leaves all as it was.
    bool EnterStorage(const std::string& name, uint32_t mode);
    // Creates a child storage (fails on an existing name unless mode has Stg::Create); with
    // 'enter' it becomes current, otherwise it is released at once.
    bool CreateStorage(const std::string& name, bool enter, uint32_t mode);
    // Makes the parent current again; false at the root.
    bool ExitStorage();
    bool EnterNextStorage(const std::string& name, uint32_t mode);
    bool ExitNextStorage();

    // Removes a child storage (with everything in it) or stream of the current storage.
    bool DestroyElement(const std::string& name);

    // Creates or opens a stream of the current storage for the caller to read or write.
    bool CreateStream(const std::string& name, std::unique_ptr<Stg::Stream>& stream, uint32_t mode);
    bool OpenStream(const std::string& name, std::unique_ptr<Stg::Stream>& stream, uint32_t mode);
    // Reads nothing: always false. Use the stream form to read a stream.
    bool OpenStream(const std::string& name, std::string text);
    // Creates (or replaces) the stream 'name' holding exactly 'text'. False when no file is open or
    // the stream cannot be created; a text that cannot be written whole throws
    // long(Stg::Error::WriteFault).
    bool CreateStream(const std::string& name, const std::string& text);
    // Rewrites the existing stream 'name' to hold exactly 'text'. False, never an exception, when
    // there is no such stream or the write fails.
    bool WriteStream(const std::string& name, const std::string& text);

    bool IsOpen() const { return m_open; }
    std::string GetFilename() const { return m_fileName; }
    // Borrowed: valid until the storage is left or the file closed; null when closed.
    Stg::Storage* GetCurrentStorage() const;
    Stg::Storage* GetRootStorage() const { return m_root.get(); }
    // The file name and each entered storage, each followed by 'separator': "a.dat\x\y\".
    std::string GetPath(std::string_view separator = "\\") const;

    // Leaves every entered storage and makes 'root' the root; returns the previous root to the
    // caller. The open flag and the file name stay.
    std::unique_ptr<Stg::Storage> Attach(std::unique_ptr<Stg::Storage> root);
    // Leaves every entered storage and hands the root to the caller; the object is closed after.
    std::unique_ptr<Stg::Storage> Detach();
    void Close();

private:
    void ReleaseEntered();

    bool m_open = false;
    std::string m_fileName;
    std::unique_ptr<Stg::Storage> m_root;
    std::vector<std::unique_ptr<Stg::Storage>> m_entered;      // main stack above the root
    std::vector<std::unique_ptr<Stg::Storage>> m_nextEntered;  // second stack above the root
    bool m_nextStack = false;                                  // the second stack is set up
};
