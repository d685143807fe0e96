/*
 * Keeps one open compound file and a position inside it. Entering a storage pushes it on a stack,
 * and streams, new storages and removals apply to the innermost one, or to the root when none is
 * entered. A second stack walks the same root independently of that position. Both stacks own
 * their storages and are emptied before the root is closed or handed out, so no child outlives its
 * parent there.
 */
#include "controls/StorageFile.h"

CStorageFile::CStorageFile() = default;

CStorageFile::~CStorageFile() { Close(); }

bool CStorageFile::OpenStorageFile(const std::string& path, uint32_t mode, Stg::Error* error) {
    // The previous file is closed even if the new one then fails to open, which leaves the object
    // closed.
    Close();
    m_root = Stg::Storage::OpenFile(path, mode, error);
    if (!m_root) return false;
    m_open = true;
    m_fileName = path;
    // Set only here; a file made by CreateStorageFile therefore refuses EnterNextStorage.
    m_nextStack = true;
    return true;
}

bool CStorageFile::CreateStorageFile(const std::string& path, uint32_t mode) {
    Close();
    m_root = Stg::Storage::CreateFile(path, mode);
    if (!m_root) return false;
    m_open = true;
    m_fileName = path;
    return true;
}

// Null when there is no root. The object keeps ownership, so the pointer ends with the matching
// ExitStorage, Close or Detach.
Stg::Storage* CStorageFile::GetCurrentStorage() const {
    return m_entered.empty() ? m_root.get() : m_entered.back().get();
}

bool CStorageFile::EnterStorage(const std::string& name, uint32_t mode) {
    Stg::Storage* current = GetCurrentStorage();
    if (!current) return false;
    auto child = current->OpenStorage(name, mode);
    if (!child) return false;
    m_entered.push_back(std::move(child));
    return true;
}

bool CStorageFile::CreateStorage(const std::string& name, bool enter, uint32_t mode) {
    Stg::Storage* current = GetCurrentStorage();
    if (!current) return false;
    auto child = current->CreateStorage(name, mode);
    if (!child) return false;
    if (enter) {
        m_entered.push_back(std::move(child));
        return true;
    }
    // Not entered: the new storage goes to the file now, and a failed write is reported rather than
    // lost in the release; the storage that could not be written is taken out again.
    if (child->Commit() == Stg::Error::None) return true;
    // Let go of the child before its element is removed from the parent.
    child.reset();
    current->DestroyElement(name);
    return false;
}

bool CStorageFile::ExitStorage() {
    if (m_entered.empty()) return false;
    m_entered.pop_back();
    return true;
}

bool CStorageFile::EnterNextStorage(const std::string& name, uint32_t mode) {
    if (!m_nextStack || !m_root) return false;
    Stg::Storage* top = m_nextEntered.empty() ? m_root.get() : m_nextEntered.back().get();
    auto child = top->OpenStorage(name, mode);
    if (!child) return false;
    m_nextEntered.push_back(std::move(child));
    return true;
}

bool CStorageFile::ExitNextStorage() {
    if (m_nextEntered.empty()) return false;
    m_nextEntered.pop_back();
    return true;
}

// False can also mean that the element was removed but the commit failed.
bool CStorageFile::DestroyElement(const std::string& name) {
    Stg::Storage* current = GetCurrentStorage();
    if (!current || current->DestroyElement(name) != Stg::Error::None) return false;
    return current->Commit() == Stg::Error::None;
}

bool CStorageFile::CreateStream(const std::string& name, std::unique_ptr<Stg::Stream>& stream, uint32_t mode) {
    Stg::Storage* current = GetCurrentStorage();
    if (!current) return false;
    // Replaces whatever the caller's pointer held, with null on failure; without a current storage
    // the pointer is left untouched.
    stream = current->CreateStream(name, mode);
    return stream != nullptr;
}

bool CStorageFile::OpenStream(const std::string& name, std::unique_ptr<Stg::Stream>& stream, uint32_t mode) {
    Stg::Storage* current = GetCurrentStorage();
    if (!current) return false;
    stream = current->OpenStream(name, mode);
    return stream != nullptr;
}

bool CStorageFile::OpenStream(const std::string&, std::string) { return false; }

// Fails in two ways: false when the stream cannot be created, but a thrown long when writing or
// committing fails. WriteStream reports both kinds as false.
bool CStorageFile::CreateStream(const std::string& name, const std::string& text) {
    Stg::Storage* current = GetCurrentStorage();
    if (!current) return false;
    auto stream = current->CreateStream(name, Stg::Create | Stg::ShareExclusive | Stg::Write);
    if (!stream) return false;
    if (stream->Write(text.data(), text.size()) != Stg::Error::None || stream->Commit() != Stg::Error::None)
        throw static_cast<long>(Stg::Error::WriteFault);
    return true;
}

bool CStorageFile::WriteStream(const std::string& name, const std::string& text) {
    try {
        Stg::Storage* current = GetCurrentStorage();
        if (!current) return false;
        auto stream = current->OpenStream(name, Stg::ShareExclusive | Stg::Write);
        if (!stream) return false;
        return stream->WriteAll(text) == Stg::Error::None && stream->Commit() == Stg::Error::None;
    } catch (...) {
        return false;
    }
}

// The separator also ends the path: file "a.stg" with X and Y entered and "/" gives "a.stg/X/Y/".
// Storages entered through EnterNextStorage do not appear.
std::string CStorageFile::GetPath(std::string_view separator) const {
    std::string path = m_fileName;
    path += separator;
    for (const auto& storage : m_entered) {
        path += storage->Stat().name;
        path += separator;
    }
    return path;
}

// Popped one by one because clear() does not promise an order of destruction.
void CStorageFile::ReleaseEntered() {
    while (!m_entered.empty()) m_entered.pop_back();  // innermost first
}

std::unique_ptr<Stg::Storage> CStorageFile::Attach(std::unique_ptr<Stg::Storage> root) {
    ReleaseEntered();
    std::unique_ptr<Stg::Storage> previous = std::move(m_root);
    m_root = std::move(root);
    return previous;
}

// The caller takes over the root, still open. m_root is null afterwards, so a later Close has
// nothing to release.
std::unique_ptr<Stg::Storage> CStorageFile::Detach() {
    ReleaseEntered();
    while (!m_nextEntered.empty()) m_nextEntered.pop_back();
    m_nextStack = false;
    m_open = false;
    m_fileName.clear();
    return std::move(m_root);
}

void CStorageFile::Close() {
    ReleaseEntered();
    while (!m_nextEntered.empty()) m_nextEntered.pop_back();
    m_nextStack = false;
    m_root.reset();  // the root last: the file is written if it changed, and its lock let go
    m_open = false;
    m_fileName.clear();
}
