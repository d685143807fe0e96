/*
 * Keeps the stencil libraries as nested storages in one compound file and offers create, read,
 * rename, move and delete on them by path. The file has a single current storage, so an operation
 * enters its path through an Entered guard, works there, and the guard steps back out on every
 * return. Open or CreateNew must succeed first; until then no path can be entered and operations
 * report failure. New storages are undone when a later step of their creation fails, and names
 * reach the caller only after success.
 */
#include "editor/shell/stencils/StencilLibraryStore.h"

#include <cstdio>
#include <string_view>
#include <utility>

#include "attributes/records/GuidText.h"
#include "platform/Archive.h"
#include "platform/TextCodec.h"

// The pattern must take the name and then the number: "Box" with "%s_%d" and 2 gives "Box_2". The
// 32 spare bytes hold separator, digits and terminator; snprintf cuts a longer result instead of
// overrunning.
std::string StencilLibraryStore::SuffixedName(const std::string& name, const char* pattern, int number) {
    std::vector<char> buffer(name.size() + 32);
    std::snprintf(buffer.data(), buffer.size(), pattern, name.c_str(), number);
    return buffer.data();
}

// Names are resolved from the file's current storage, so a path counts from the root only while no
// other guard is active. An empty path succeeds on an open file without entering anything.
StencilLibraryStore::Entered::Entered(CStorageFile& file, const StoragePath& path, uint32_t mode) : m_file(file) {
    if (!file.IsOpen()) return;
    for (const std::string& name : path) {
        if (!file.EnterStorage(name, mode)) return;
        // Counts only the levels really entered, so the destructor undoes exactly those: if the
        // third of three names is missing, it leaves two.
        ++m_count;
    }
    m_ok = true;
}

StencilLibraryStore::Entered::~Entered() {
    for (size_t i = 0; i < m_count; ++i) m_file.ExitStorage();
}

bool StencilLibraryStore::Open(const std::string& path) {
    Stg::Error error = Stg::Error::None;
    if (m_file.OpenStorageFile(path, kMode, &error)) return true;
    // Only a store that is not there is made anew: one that is busy or damaged is left as it is.
    if (error != Stg::Error::FileNotFound) return false;
    return CreateNew(path);
}

bool StencilLibraryStore::CreateNew(const std::string& path) {
    if (!m_file.CreateStorageFile(path, kMode | Stg::Create)) return false;
    const std::string local = kLocalNote, remote = kRemoteNote;
    std::string made;
    // CreateUnique may settle for a suffixed name, so the result is compared: a library under
    // another name counts as failure. The empty path means the root.
    const bool ok = CreateUnique({}, kLocalLibrary, made, &local) && made == kLocalLibrary &&
                    CreateUnique({}, kRemoteLibrary, made, &remote) && made == kRemoteLibrary &&
                    m_file.GetRootStorage()->SetClass(MakeStringToUuid(kClassId)) == Stg::Error::None &&
                    m_file.GetRootStorage()->Commit() == Stg::Error::None;
    // Closing makes IsOpen answer false, so a half-initialised store is not used further.
    if (!ok) m_file.Close();
    return ok;
}

Stg::Error StencilLibraryStore::ListStorages(const StoragePath& path, std::vector<std::string>& names) {
    names.clear();
    Entered entered(m_file, path, kMode);
    // Tells a store that is not open from a path that does not exist; the list is already empty in
    // both cases.
    if (!entered) return m_file.IsOpen() ? Stg::Error::FileNotFound : Stg::Error::InvalidFunction;
    std::vector<Stg::ElementStat> elements;
    if (const Stg::Error e = m_file.GetCurrentStorage()->EnumElements(elements); e != Stg::Error::None) return e;
    for (const Stg::ElementStat& element : elements)
        if (element.type == Stg::ElementType::Storage) names.push_back(element.name);
    return Stg::Error::None;
}

bool StencilLibraryStore::Exists(const StoragePath& path) {
    // Entering the path is the whole test, so a storage that is there but cannot be entered also
    // answers false.
    Entered entered(m_file, path, Stg::Read | Stg::ShareExclusive);
    return bool(entered);
}

bool StencilLibraryStore::CreateUnique(const StoragePath& parent, const std::string& name, std::string& created,
                                       const std::string* note, const char* pattern, int first) {
    Entered entered(m_file, parent, kMode);
    if (!entered) return false;
    Stg::Storage* current = m_file.GetCurrentStorage();
    std::string candidate = name;
    // Round 0 tries the plain name and later rounds the suffixed ones, at most 1001 attempts. With
    // first = 1, round 1 gives name_1.
    for (int i = 0; i <= kMaxNameTries; ++i) {
        if (i > 0) candidate = SuffixedName(name, pattern, first + i - 1);
        Stg::Error error = Stg::Error::None;
        std::unique_ptr<Stg::Storage> child = current->CreateStorage(candidate, kMode, &error);
        if (!child) {
            if (error == Stg::Error::FileAlreadyExists) continue;
            return false;  // an invalid name, a full disk: another suffix would not help
        }
        if (note) {
            std::unique_ptr<Stg::Stream> stream = child->CreateStream(kNote, kMode | Stg::Create);
            if (!stream || stream->WriteAll(TextCodec::Utf8ToGbk(*note)) != Stg::Error::None) {
                // The stream and then its storage are let go before the parent deletes the
                // element, since both are still open inside it. The failed commit below follows
                // the same order.
                stream.reset();
                child.reset();
                current->DestroyElement(candidate);
                return false;
            }
        }
        if (child->Commit() != Stg::Error::None) {
            child.reset();
            current->DestroyElement(candidate);
            return false;
        }
        created = candidate;
        return true;
    }
    return false;
}

bool StencilLibraryStore::Destroy(const StoragePath& path) {
    // The root has no parent to delete it from.
    if (path.empty()) return false;
    // Enters the parent only: the storage to be removed must not itself be open when
    // DestroyElement runs.
    Entered entered(m_file, StoragePath(path.begin(), path.end() - 1), kMode);
    return entered && m_file.DestroyElement(path.back());
}

bool StencilLibraryStore::Rename(const StoragePath& parent, const std::string& oldName, const std::string& newName) {
    Entered entered(m_file, parent, kMode);
    if (!entered) return false;
    Stg::Storage* current = m_file.GetCurrentStorage();
    // The name is kept by the parent, so the parent is what gets committed.
    return current->RenameElement(oldName, newName) == Stg::Error::None && current->Commit() == Stg::Error::None;
}

bool StencilLibraryStore::Move(const StoragePath& from, const StoragePath& toParent, std::string& created) {
    if (from.empty()) return false;
    // Into itself or below itself: refused.
    if (toParent.size() >= from.size() && std::equal(from.begin(), from.end(), toParent.begin())) return false;
    // A move to where it already lies is refused; going on would find its own name taken and make
    // a suffixed copy.
    if (StoragePath(from.begin(), from.end() - 1) == toParent) return false;
    std::string made;
    // No note is passed, because CopyTo brings the source's note along with the rest.
    if (!CreateUnique(toParent, from.back(), made)) return false;
    bool copied = false;
    {
        // Both handles outlive the guards that found them, as the file can stand in only one
        // parent at a time. The outer block closes them before either storage is destroyed.
        std::unique_ptr<Stg::Storage> source, target;
        {
            Entered at(m_file, StoragePath(from.begin(), from.end() - 1), kMode);
            if (at) source = m_file.GetCurrentStorage()->OpenStorage(from.back(), kMode);
        }
        {
            Entered at(m_file, toParent, kMode);
            if (at) target = m_file.GetCurrentStorage()->OpenStorage(made, kMode);
        }
        copied = source && target && source->CopyTo(*target) == Stg::Error::None && target->Commit() == Stg::Error::None;
    }
    StoragePath copy = toParent;
    copy.push_back(made);
    if (!copied) {
        Destroy(copy);
        return false;
    }
    // The copy is committed by now. If the original cannot be removed, the copy goes instead, so
    // the storage does not end up in two places.
    if (!Destroy(from)) {
        Destroy(copy);
        return false;
    }
    created = made;
    return true;
}

bool StencilLibraryStore::ReadNote(const StoragePath& path, std::string& note) {
    note.clear();
    Entered entered(m_file, path, kMode);
    if (!entered) return false;
    std::unique_ptr<Stg::Stream> stream;
    // A missing note is no error: the text stays empty, and only a path that cannot be entered
    // gives false.
    if (m_file.OpenStream(kNote, stream, kMode) && stream) note = TextCodec::GbkToUtf8(stream->ReadAll());
    return true;
}

// Writes into the file's current storage, so the caller must hold an Entered guard for the
// intended path.
bool StencilLibraryStore::WriteStream(const std::string& name, const std::string& bytes) {
    std::unique_ptr<Stg::Stream> stream;
    if (!m_file.CreateStream(name, stream, kMode | Stg::Create) || !stream) return false;
    return stream->WriteAll(bytes) == Stg::Error::None && stream->Commit() == Stg::Error::None;
}

bool StencilLibraryStore::WriteNote(const StoragePath& path, const std::string& note) {
    Entered entered(m_file, path, kMode);
    return entered && WriteStream(kNote, TextCodec::Utf8ToGbk(note));
}

bool StencilLibraryStore::ReadStream(const StoragePath& path, const std::string& name, std::vector<uint8_t>& bytes) {
    bytes.clear();
    Entered entered(m_file, path, kMode);
    if (!entered) return false;
    std::unique_ptr<Stg::Stream> stream;
    if (!m_file.OpenStream(name, stream, kMode) || !stream) return false;
    // Straight into the caller's bytes, on memory laid on huge pages: an element of many figures is a
    // stream of many megabytes, and every copy of it is as many fresh pages.
    const size_t size = static_cast<size_t>(stream->GetSize());
    bytes = CArchive::PreparedRoom(size);
    bytes.resize(size);
    // Cuts the buffer to the count actually read, so a short read leaves no zero bytes at the end
    // and still answers true. An empty stream skips the read.
    bytes.resize(size == 0 ? 0 : stream->Read(bytes.data(), size));
    return true;
}

bool StencilLibraryStore::CreateElement(const StoragePath& type, const std::string& name, const std::string& note,
                                        const std::vector<uint8_t>& drawCmd, const std::vector<uint8_t>& icon,
                                        std::string& created) {
    // The caller's bytes are const, so they are copied into a string that can be given away.
    return CreateElementTakingFigure(type, name, note, std::string(drawCmd.begin(), drawCmd.end()), icon, created);
}

bool StencilLibraryStore::CreateElementTakingFigure(const StoragePath& type, const std::string& name,
                                                    const std::string& note, std::string&& drawCmd,
                                                    const std::vector<uint8_t>& icon, std::string& created) {
    // The store is written whole at each commit, and an element of many figures makes it many
    // megabytes: the element's storage and its three streams are made first and written in one go.
    Entered entered(m_file, type, kMode);
    if (!entered) return false;
    Stg::Storage* current = m_file.GetCurrentStorage();
    std::string made;
    std::unique_ptr<Stg::Storage> element;
    // Names are tried as in CreateUnique, which is not called because it commits the new storage
    // before the streams exist.
    for (int i = 0; i <= kMaxNameTries && !element; ++i) {
        made = i == 0 ? name : SuffixedName(name, "%s_%d", i);
        Stg::Error error = Stg::Error::None;
        element = current->CreateStorage(made, kMode, &error);
        if (!element && error != Stg::Error::FileAlreadyExists) return false;
    }
    if (!element) return false;
    const std::string gbkNote = TextCodec::Utf8ToGbk(note);
    // The streams stay open until the commit: a stream let go after a change writes the store.
    std::vector<std::unique_ptr<Stg::Stream>> streams;
    const auto stream = [&](const char* streamName) {
        streams.push_back(element->CreateStream(streamName, kMode | Stg::Create));
        // A failed creation is stored as null and returned as null for the caller to test. The raw
        // pointers stay valid as the vector grows, since only the owning pointers move.
        return streams.back().get();
    };
    Stg::Stream* noteStream = stream(kNote);
    bool ok = noteStream && noteStream->WriteAll(gbkNote) == Stg::Error::None;
    Stg::Stream* figureStream = ok ? stream(kDrawCmd) : nullptr;
    // Reached only once the note is written: an earlier failure leaves the caller's string
    // untouched.
    ok = ok && figureStream && figureStream->TakeContent(std::move(drawCmd)) == Stg::Error::None;
    Stg::Stream* iconStream = ok ? stream(kIcon) : nullptr;
    ok = ok && iconStream &&
         iconStream->WriteAll(std::string_view(reinterpret_cast<const char*>(icon.data()), icon.size())) == Stg::Error::None;
    ok = ok && element->Commit() == Stg::Error::None;
    // Streams close before their storage, and the storage before the parent may have to delete it
    // below.
    streams.clear();
    element.reset();
    if (!ok) {
        current->DestroyElement(made);
        // Commits the removal too, so the parent keeps no trace of the partial element.
        current->Commit();
        return false;
    }
    created = made;
    return true;
}

StencilLibraryStore& TheStencilLibrary() {
    // Constructed on the first call and destroyed at exit. It starts closed, so someone must call
    // Open before the other operations can succeed.
    static StencilLibraryStore store;
    return store;
}
