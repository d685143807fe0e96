#include "platform/CompoundStorage.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "platform/TextCodec.h"

namespace Stg {

namespace {

// The written format keeps stream sizes in 32 bits.
constexpr uint64_t kMaxStreamSize = 0xFFFFFFFFull;

bool Writes(uint32_t mode) { return (mode & (Mode::Write | Mode::ReadWrite)) != 0; }

void SetError(Error* out, Error e) {
    if (out) *out = e;
}

Error ToName(std::string_view utf8, std::u16string& name) {
    name = TextCodec::Utf8ToUtf16(utf8);
    return IsValidName(name) ? Error::None : Error::InvalidName;
}

std::vector<std::shared_ptr<Node>>::iterator LowerBound(Node& parent, std::u16string_view name) {
    return std::lower_bound(parent.children.begin(), parent.children.end(), name,
                            [](const std::shared_ptr<Node>& a, std::u16string_view b) { return CompareNames(a->name, b) < 0; });
}

void Insert(const std::shared_ptr<Node>& parent, std::shared_ptr<Node> child) {
    child->parent = parent;
    auto at = LowerBound(*parent, child->name);
    parent->children.insert(at, std::move(child));
}

void Erase(Node& parent, const Node* child) {
    auto& kids = parent.children;
    kids.erase(std::remove_if(kids.begin(), kids.end(), [&](const auto& k) { return k.get() == child; }), kids.end());
}

bool AnyOpen(const Node& node) {
    if (node.openCount > 0) return true;
    return std::any_of(node.children.begin(), node.children.end(), [](const auto& k) { return AnyOpen(*k); });
}

std::shared_ptr<Node> DeepCopy(const Node& source) {
    auto copy = std::make_shared<Node>();
    copy->name = source.name;
    copy->type = source.type == ElementType::Root ? ElementType::Storage : source.type;
    copy->clsid = source.clsid;
    copy->stateBits = source.stateBits;
    copy->created = source.created;
    copy->modified = source.modified;
    copy->data = source.data;
    copy->region = source.region;  // the file is shared, not read
    for (const auto& kid : source.children) {
        auto k = DeepCopy(*kid);
        k->parent = copy;
        copy->children.push_back(std::move(k));
    }
    return copy;
}

// Merges the class id and the children of 'source' into 'target'.
Error Merge(const Node& source, const std::shared_ptr<Node>& target) {
    target->clsid = source.clsid;
    target->stateBits = source.stateBits;
    for (const auto& kid : source.children) {
        auto at = LowerBound(*target, kid->name);
        if (at != target->children.end() && CompareNames((*at)->name, kid->name) == 0) {
            std::shared_ptr<Node> existing = *at;
            if (kid->IsStorage() && existing->IsStorage()) {
                if (Error e = Merge(*kid, existing); e != Error::None) return e;
                continue;
            }
            if (AnyOpen(*existing)) return Error::AccessDenied;
            target->children.erase(at);
        }
        Insert(target, DeepCopy(*kid));
    }
    target->modified = FileTimeNow();
    return Error::None;
}

ElementStat MakeStat(const Node& node) {
    ElementStat s;
    s.name = TextCodec::Utf16ToUtf8(node.name);
    s.type = node.type;
    s.size = node.type == ElementType::Stream ? node.Size() : 0;
    s.created = node.created;
    s.modified = node.modified;
    s.clsid = node.clsid;
    s.stateBits = node.stateBits;
    return s;
}

// A symbolic link is followed, so that a rewrite replaces the file it names, not the link.
std::string ResolvePath(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = realpath(path.c_str(), nullptr)) {
            std::string resolved(real);
            free(real);
            return resolved;
        }
    }
    return path;
}

Error OpenError(int err) {
    switch (err) {
    case ENOENT: return Error::FileNotFound;
    case ENOTDIR: return Error::PathNotFound;
    case EACCES:
    case EPERM: return Error::AccessDenied;
    default: return Error::FileNotFound;
    }
}

Error WriteError(int err) {
    switch (err) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return Error::MediumFull;
    case EACCES:
    case EPERM:
    case EROFS: return Error::AccessDenied;
    default: return Error::WriteFault;
    }
}

// Opens 'path' and takes the lock on it. The lock is taken on the file the descriptor names; a
// rewrite by another opener may have put a new file at the path meanwhile, so the two are compared
// and the open is tried again when they differ.
Error OpenLocked(const std::string& path, bool exclusive, int& fd, struct stat& st) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return OpenError(errno);
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            close(fd);
            return Error::AccessDenied;
        }
        if (flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
            close(fd);
            return Error::ShareViolation;
        }
        struct stat now;
        if (stat(path.c_str(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino) return Error::None;
        close(fd);
    }
    fd = -1;
    return Error::ShareViolation;
}

bool Acquire(Node& node, uint32_t mode) {
    if (node.openExclusive || ((mode & Mode::ShareExclusive) && node.openCount > 0)) return false;
    ++node.openCount;
    if (mode & Mode::ShareExclusive) node.openExclusive = true;
    return true;
}

void Release(Node& node, uint32_t mode) {
    --node.openCount;
    if (mode & Mode::ShareExclusive) node.openExclusive = false;
}

}  // namespace

// One open file: its tree, its lock and its path.
class Session {
public:
    ~Session() {
        if (dirty) Write(false);
        if (lockFd >= 0) close(lockFd);
    }

    // Writes the whole tree to a new file that replaces the one at the path (with 'noReplace',
    // only when there is none). The old file stays untouched until the new one is complete on
    // the disk.
    Error Write(bool noReplace);
    Error Flush() { return dirty ? Write(false) : Error::None; }

    std::string path;
    std::string rewriteFolder;  // where the new file is made ("": beside the file)
    std::shared_ptr<Node> root;
    int lockFd = -1;
    bool writable = false;
    bool dirty = false;
    mode_t fileMode = 0644;
};

Error Session::Write(bool noReplace) {
    // The large streams go to the file from the tree itself, not through a copy of the whole file;
    // contents that lie in files are copied from there.
    const EncodedFile encoded = EncodeCompoundFileParts(*root);
    const std::vector<EncodedFile::Piece> pieces = encoded.Pieces();
    std::filesystem::path target(path);
    const std::string dir = target.has_parent_path() ? target.parent_path().string() : std::string(".");
    // Made in the rewrite folder when there is one; put in place from there, or else from a second
    // new file beside the target (a folder on another file system cannot rename into this one).
    for (const std::string& folder : {rewriteFolder.empty() ? dir : rewriteFolder, dir}) {
        std::string pattern = folder + "/." + target.filename().string() + ".XXXXXX";
        std::vector<char> temp(pattern.begin(), pattern.end());
        temp.push_back('\0');
        int fd = mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0) return WriteError(errno);
        // Locked from the start: it marks the file as a rewrite's that runs (see RemoveStaleRewrites)
        // and, once renamed, keeps other openers out at the switch.
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            close(fd);
            unlink(temp.data());
            return Error::WriteFault;
        }
        auto fail = [&](Error e) {
            close(fd);
            unlink(temp.data());
            return e;
        };
        for (const EncodedFile::Piece& piece : pieces) {
            if (piece.region) {
                const FileRegion& region = *piece.region;
                if (int err = region.file->CopyTo(region.offset, region.size, fd); err != 0)
                    return fail(err < 0 ? Error::ReadFault : WriteError(err));
                continue;
            }
            for (size_t done = 0; done < piece.bytes.size();) {
                ssize_t n = ::write(fd, piece.bytes.data() + done, piece.bytes.size() - done);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) return fail(WriteError(n < 0 ? errno : ENOSPC));
                done += static_cast<size_t>(n);
            }
        }
        // Every piece whole, or the file is not put in place.
        struct stat written;
        if (fstat(fd, &written) != 0 || static_cast<uint64_t>(written.st_size) != encoded.Size())
            return fail(Error::WriteFault);
        fchmod(fd, fileMode);
        if (fsync(fd) != 0) return fail(WriteError(errno));
        const bool placed = noReplace ? link(temp.data(), path.c_str()) == 0 : rename(temp.data(), path.c_str()) == 0;
        if (!placed) {
            const int err = errno;
            if (err == EXDEV && folder != dir) {
                fail(Error::WriteFault);
                continue;
            }
            return fail(noReplace && err == EEXIST ? Error::FileAlreadyExists : WriteError(err));
        }
        if (noReplace) unlink(temp.data());
        if (int d = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); d >= 0) {
            fsync(d);
            close(d);
        }
        if (lockFd >= 0) close(lockFd);
        lockFd = fd;
        dirty = false;
        return Error::None;
    }
    return Error::WriteFault;
}

// ---- Storage ------------------------------------------------------------------------------

Storage::Storage(std::shared_ptr<Session> session, std::shared_ptr<Node> node, uint32_t mode)
    : m_session(std::move(session)), m_node(std::move(node)), m_mode(mode) {}

Storage::~Storage() {
    if (m_changed) m_session->Flush();
    Release(*m_node, m_mode);
}

std::unique_ptr<Storage> Storage::OpenFile(const std::string& path, uint32_t mode, Error* error) {
    auto session = std::make_shared<Session>();
    session->path = ResolvePath(path);
    session->writable = Writes(mode);
    struct stat st;
    Error e = OpenLocked(session->path, session->writable || (mode & Mode::ShareExclusive), session->lockFd, st);
    if (e == Error::None) {
        session->fileMode = st.st_mode & 07777;
        // Streams in one run of sectors stay in the file (which a rewrite leaves to the tree, unlinked).
        std::shared_ptr<const SharedFile> file = SharedFile::Share(session->lockFd, &e);
        if (file) e = DecodeCompoundFile(file, session->root);
    }
    if (e != Error::None) {
        SetError(error, e);
        return nullptr;
    }
    Acquire(*session->root, mode);
    SetError(error, Error::None);
    return std::unique_ptr<Storage>(new Storage(session, session->root, mode));
}

std::unique_ptr<Storage> Storage::CreateFile(const std::string& path, uint32_t mode, Error* error) {
    if (!Writes(mode)) {
        SetError(error, Error::InvalidFlag);
        return nullptr;
    }
    auto session = std::make_shared<Session>();
    session->path = ResolvePath(path);
    session->writable = true;
    struct stat st;
    if (stat(session->path.c_str(), &st) == 0) {
        if (!(mode & Mode::Create)) {
            SetError(error, Error::FileAlreadyExists);
            return nullptr;
        }
        // Replacing: the present file must not be held by another opener.
        if (Error e = OpenLocked(session->path, true, session->lockFd, st); e != Error::None) {
            SetError(error, e);
            return nullptr;
        }
        session->fileMode = st.st_mode & 07777;
    }
    session->root = std::make_shared<Node>();
    session->root->type = ElementType::Root;
    session->root->name = u"Root Entry";
    session->root->modified = FileTimeNow();
    if (Error e = session->Write(!(mode & Mode::Create)); e != Error::None) {
        SetError(error, e == Error::FileNotFound ? Error::PathNotFound : e);
        return nullptr;
    }
    Acquire(*session->root, mode);
    SetError(error, Error::None);
    return std::unique_ptr<Storage>(new Storage(session, session->root, mode));
}

bool Storage::CanWrite() const { return m_session->writable && Writes(m_mode); }

std::shared_ptr<Node> Storage::Find(std::u16string_view name) const {
    auto at = LowerBound(*m_node, name);
    if (at != m_node->children.end() && CompareNames((*at)->name, name) == 0) return *at;
    return nullptr;
}

void Storage::Touch() {
    m_node->modified = FileTimeNow();
    m_session->dirty = true;
    m_changed = true;
}

// The existing child storage (or stream) of that name, acquired for 'mode'; null with the error set
// when there is none or it may not be opened so.
std::shared_ptr<Node> Storage::OpenChild(std::string_view name, bool storage, uint32_t mode, Error* error) {
    std::u16string wide;
    Error e = ToName(name, wide);
    std::shared_ptr<Node> node = e == Error::None ? Find(wide) : nullptr;
    if (e == Error::None && (!node || node->IsStorage() != storage)) e = Error::FileNotFound;
    if (e == Error::None && Writes(mode) && !CanWrite()) e = Error::AccessDenied;
    if (e == Error::None && !Acquire(*node, mode)) e = Error::AccessDenied;
    SetError(error, e);
    return e == Error::None ? node : nullptr;
}

std::unique_ptr<Storage> Storage::OpenStorage(std::string_view name, uint32_t mode, Error* error) {
    std::shared_ptr<Node> node = OpenChild(name, true, mode, error);
    if (!node) return nullptr;
    return std::unique_ptr<Storage>(new Storage(m_session, node, mode));
}

std::unique_ptr<Stream> Storage::OpenStream(std::string_view name, uint32_t mode, Error* error) {
    std::shared_ptr<Node> node = OpenChild(name, false, mode, error);
    if (!node) return nullptr;
    return std::unique_ptr<Stream>(new Stream(m_session, node, mode));
}

// Whether this storage may get a child of that name at all (an existing one is checked apart).
Error Storage::CheckChange(std::u16string_view name) const {
    if (!CanWrite()) return Error::AccessDenied;
    if (!IsValidName(name)) return Error::InvalidName;
    return Error::None;
}

// A new empty child of that type, acquired for 'mode', in place of an existing one of that name when
// 'mode' has Mode::Create; null with the error set when it may not be made.
std::shared_ptr<Node> Storage::NewChild(std::string_view name, ElementType type, uint32_t mode, Error* error) {
    std::u16string wide;
    Error e = ToName(name, wide);
    if (e == Error::None) e = CheckChange(wide);
    if (e == Error::None && !Writes(mode)) e = Error::InvalidFlag;
    std::shared_ptr<Node> existing = e == Error::None ? Find(wide) : nullptr;
    if (existing && !(mode & Mode::Create)) e = Error::FileAlreadyExists;
    if (existing && e == Error::None && AnyOpen(*existing)) e = Error::AccessDenied;
    SetError(error, e);
    if (e != Error::None) return nullptr;
    if (existing) Erase(*m_node, existing.get());
    auto node = std::make_shared<Node>();
    node->name = wide;
    node->type = type;
    if (type == ElementType::Storage) node->created = node->modified = FileTimeNow();
    Insert(m_node, node);
    Touch();
    Acquire(*node, mode);
    return node;
}

std::unique_ptr<Storage> Storage::CreateStorage(std::string_view name, uint32_t mode, Error* error) {
    std::shared_ptr<Node> node = NewChild(name, ElementType::Storage, mode, error);
    if (!node) return nullptr;
    std::unique_ptr<Storage> storage(new Storage(m_session, node, mode));
    storage->m_changed = true;
    return storage;
}

std::unique_ptr<Stream> Storage::CreateStream(std::string_view name, uint32_t mode, Error* error) {
    std::shared_ptr<Node> node = NewChild(name, ElementType::Stream, mode, error);
    if (!node) return nullptr;
    std::unique_ptr<Stream> stream(new Stream(m_session, node, mode));
    stream->m_changed = true;
    return stream;
}

Error Storage::EnumElements(std::vector<ElementStat>& elements) const {
    elements.clear();
    for (const auto& kid : m_node->children) elements.push_back(MakeStat(*kid));
    return Error::None;
}

std::vector<ElementStat> Storage::EnumElements() const {
    std::vector<ElementStat> elements;
    EnumElements(elements);
    return elements;
}

ElementStat Storage::Stat() const {
    ElementStat s = MakeStat(*m_node);
    if (m_node == m_session->root) s.name = m_session->path;
    return s;
}

Error Storage::DestroyElement(std::string_view name) {
    std::u16string wide;
    if (Error e = ToName(name, wide); e != Error::None) return e;
    if (!CanWrite()) return Error::AccessDenied;
    std::shared_ptr<Node> node = Find(wide);
    if (!node) return Error::FileNotFound;
    if (AnyOpen(*node)) return Error::AccessDenied;
    Erase(*m_node, node.get());
    Touch();
    return Error::None;
}

Error Storage::RenameElement(std::string_view oldName, std::string_view newName) {
    std::u16string from, to;
    if (Error e = ToName(oldName, from); e != Error::None) return e;
    if (Error e = ToName(newName, to); e != Error::None) return e;
    if (!CanWrite()) return Error::AccessDenied;
    std::shared_ptr<Node> node = Find(from);
    if (!node) return Error::FileNotFound;
    std::shared_ptr<Node> other = Find(to);
    if (other && other != node) return Error::FileAlreadyExists;
    if (AnyOpen(*node)) return Error::AccessDenied;
    Erase(*m_node, node.get());
    node->name = to;
    Insert(m_node, node);
    Touch();
    return Error::None;
}

Error Storage::SetClass(const CLSID& clsid) {
    if (!CanWrite()) return Error::AccessDenied;
    m_node->clsid = clsid;
    m_session->dirty = true;
    m_changed = true;
    return Error::None;
}

CLSID Storage::GetClass() const { return m_node->clsid; }

Error Storage::CopyTo(Storage& destination) const {
    if (!destination.CanWrite()) return Error::AccessDenied;
    for (std::shared_ptr<Node> n = destination.m_node; n; n = n->parent.lock())
        if (n == m_node) return Error::AccessDenied;  // into itself or its own descendant
    // From a snapshot: an ancestor as destination may hold this storage, which the merge then changes
    // while its children are being copied.
    const std::shared_ptr<Node> snapshot = DeepCopy(*m_node);
    Error e = Merge(*snapshot, destination.m_node);
    destination.m_session->dirty = true;
    destination.m_changed = true;
    return e;
}

Error Storage::Commit() { return m_session->Flush(); }

void Storage::SetRewriteFolder(const std::string& folder) { m_session->rewriteFolder = folder; }

void Storage::RemoveStaleRewrites(const std::string& folder, const std::string& path) {
    // The names Session::Write gives its new files: "." + the file's name + "." + six characters.
    const std::string prefix = "." + std::filesystem::path(path).filename().string() + ".";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0 ||
            !entry.is_regular_file(ec))
            continue;
        const int fd = open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) unlink(entry.path().c_str());
        close(fd);
    }
}

// ---- Stream -------------------------------------------------------------------------------

Stream::Stream(std::shared_ptr<Session> session, std::shared_ptr<Node> node, uint32_t mode)
    : m_session(std::move(session)), m_node(std::move(node)), m_mode(mode) {}

Stream::~Stream() {
    if (m_changed) m_session->Flush();
    Release(*m_node, m_mode);
}

bool Stream::CanWrite() const { return m_session->writable && Writes(m_mode); }

ElementStat Stream::Stat() const { return MakeStat(*m_node); }

uint64_t Stream::GetSize() const { return m_node->Size(); }

void Stream::Changed() {
    m_changed = true;
    m_session->dirty = true;
    if (auto parent = m_node->parent.lock()) parent->modified = FileTimeNow();
}

size_t Stream::Read(void* buffer, size_t count) {
    const uint64_t size = m_node->Size();
    if (m_position >= size) return 0;
    size_t n = static_cast<size_t>(std::min<uint64_t>(count, size - m_position));
    if (ReadContent(*m_node, m_position, buffer, n) != Error::None) return 0;
    m_position += n;
    return n;
}

Error Stream::Write(const void* data, size_t count) {
    if (!CanWrite()) return Error::AccessDenied;
    if (count == 0) return Error::None;
    if (m_position > kMaxStreamSize || count > kMaxStreamSize - m_position) return Error::MediumFull;
    if (Error e = LoadContent(*m_node); e != Error::None) return e;
    std::string& content = m_node->data;
    const size_t at = static_cast<size_t>(m_position);
    const char* bytes = static_cast<const char*>(data);
    // Over what is there, then past the end (a position beyond the end leaves zeros between).
    const size_t over = at < content.size() ? std::min(count, content.size() - at) : 0;
    if (over > 0) content.replace(at, over, bytes, over);
    if (over < count) {
        if (content.size() < at) content.resize(at, '\0');
        content.append(bytes + over, count - over);
    }
    m_position += count;
    Changed();
    return Error::None;
}

Error Stream::Seek(int64_t offset, SeekOrigin origin, uint64_t* newPosition) {
    int64_t base = origin == SeekOrigin::Begin ? 0
                   : origin == SeekOrigin::Current ? static_cast<int64_t>(m_position)
                                                    : static_cast<int64_t>(m_node->Size());
    if ((offset < 0 && base + offset < 0) || (offset > 0 && base > std::numeric_limits<int64_t>::max() - offset))
        return Error::InvalidFunction;
    m_position = static_cast<uint64_t>(base + offset);
    if (newPosition) *newPosition = m_position;
    return Error::None;
}

Error Stream::SetSize(uint64_t size) {
    if (!CanWrite()) return Error::AccessDenied;
    if (size > kMaxStreamSize) return Error::MediumFull;
    if (size == m_node->Size()) return Error::None;
    if (Error e = ResizeContent(*m_node, size); e != Error::None) return e;
    Changed();
    return Error::None;
}

std::string Stream::ReadAll() {
    const uint64_t size = m_node->Size();
    m_position = size;
    if (!m_node->region.file) return m_node->data;
    std::string content(static_cast<size_t>(size), '\0');
    if (ReadContent(*m_node, 0, content.data(), content.size()) != Error::None) content.clear();
    return content;
}

Error Stream::WriteAll(std::string_view content) {
    if (!CanWrite()) return Error::AccessDenied;
    if (content.size() > kMaxStreamSize) return Error::MediumFull;
    if (m_node->region.file) {  // replaced whole: nothing of the file is needed
        m_node->region = FileRegion{};
        Changed();
    }
    m_position = 0;
    if (Error e = Write(content.data(), content.size()); e != Error::None) return e;
    return SetSize(content.size());
}

Error Stream::TakeContent(std::string&& content) {
    if (!CanWrite()) return Error::AccessDenied;
    if (content.size() > kMaxStreamSize) return Error::MediumFull;
    m_node->region = FileRegion{};  // replaced whole: nothing of a file is needed
    m_node->data = std::move(content);
    content.clear();
    m_position = m_node->data.size();
    Changed();
    return Error::None;
}

Error Stream::SetContentFromFile(int fd, uint64_t offset, uint64_t size) {
    if (!CanWrite()) return Error::AccessDenied;
    if (size > kMaxStreamSize) return Error::MediumFull;
    if (Error e = AssignFileRegion(*m_node, fd, offset, size); e != Error::None) return e;
    m_position = size;
    Changed();
    return Error::None;
}

Error Stream::Commit() { return m_session->Flush(); }

}  // namespace Stg
