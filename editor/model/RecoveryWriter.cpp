#include "editor/model/RecoveryWriter.h"

#include <atomic>
#include <chrono>
#include <filesystem>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "attributes/records/GuidText.h"
#include "editor/model/DrawDoc.h"
#include "platform/Archive.h"
#include "platform/CompoundStorage.h"
#include "platform/DataPaths.h"
#include "platform/SlabPool.h"

namespace {

constexpr uint32_t kStoreMode = Stg::ReadWrite | Stg::ShareExclusive;
// The store is opened (or made) up to this many times, 100 ms apart, before a job gives up.
constexpr int kStoreAttempts = 10;
// The writer's thread runs this much nicer than the program.
constexpr int kNice = 5;
// Stream sizes are kept in 32 bits in the file.
constexpr uint64_t kMaxStreamSize = 0xFFFFFFFFull;

std::atomic<uint64_t> g_storesMade{0};
// StoreContent goes the way of file systems without nameless files (for tests).
std::atomic<bool> g_namedTempFiles{false};

// Moves a damaged store out of the way, to a free name beside it; the new path, or "" when the file
// cannot be moved.
std::string MoveDamagedStoreAside(const std::string& path) {
    for (int n = 1; n < 1000; ++n) {
        std::string aside = path;
        aside += ".damaged";
        if (n > 1) {
            aside += '-';
            aside += std::to_string(n);
        }
        std::error_code ec;
        if (std::filesystem::exists(aside, ec) || ec)
            continue;
        std::filesystem::rename(path, aside, ec);
        return ec ? std::string() : aside;
    }
    return std::string();
}

// Opens the store; with 'create' a missing one is made (with the recovery store's class id) and a
// damaged one moved aside first. Null when it cannot be had.
std::unique_ptr<Stg::Storage> OpenStore(const std::string& path, bool create, std::vector<std::string>& messages) {
    if (!create)
        return Stg::Storage::OpenFile(path, kStoreMode);
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty())
        DataPaths::MakeDirs(folder.string());
    // A store that cannot be moved aside is reported once per run, not at every autosave.
    static bool s_stuckReported = false;
    for (int attempt = 0; attempt < kStoreAttempts; ++attempt) {
        if (attempt > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        Stg::Error error = Stg::Error::None;
        if (auto root = Stg::Storage::OpenFile(path, kStoreMode, &error))
            return root;
        if (error == Stg::Error::InvalidHeader || error == Stg::Error::DocFileCorrupt) {
            // There, but no sound store: waiting will not mend it. It is kept (it may still hold
            // something worth saving) and recovery goes on in a new store.
            const std::string aside = MoveDamagedStoreAside(path);
            if (aside.empty()) {
                if (!s_stuckReported)
                    messages.push_back(std::string(CDrawDoc::kMsgRecoveryStoreDamaged) + path);
                s_stuckReported = true;
                return nullptr;
            }
            messages.push_back(std::string(CDrawDoc::kMsgRecoveryStoreDamaged) + aside);
        }
        if (auto root = Stg::Storage::CreateFile(path, kStoreMode)) {
            root->SetClass(MakeStringToUuid(CDrawDoc::kRecoveryStoreClass));
            ++g_storesMade;
            return root;
        }
    }
    return nullptr;
}

// The name under which writers before this one built an entry before it took the entry's place; one
// left by a crash is of no use.
std::string BuildingName(const std::string& entry) {
    std::string name = "~";
    name.append(entry, 0, 30);
    return name;
}

// The store opened for a change of 'entry', its rewrites made in 'tempFolder': what writes killed
// before (with their program) left there of their new files goes first, and so does an entry left
// half-built by a writer before this one.
std::unique_ptr<Stg::Storage> OpenStoreToChange(const std::string& path, const std::string& tempFolder,
                                                const std::string& entry, bool create,
                                                std::vector<std::string>& messages) {
    std::unique_ptr<Stg::Storage> root = OpenStore(path, create, messages);
    if (!root)
        return nullptr;
    root->SetRewriteFolder(tempFolder);
    if (!tempFolder.empty())
        Stg::Storage::RemoveStaleRewrites(tempFolder, path);
    root->DestroyElement(BuildingName(entry));
    return root;
}

}  // namespace

// --- the work of a job -------------------------------------------------------------------------------

bool CRecoveryWriter::StoreContent(const std::string& tempFolder, const std::function<bool(CArchive&)>& store,
                                   StoredContent& stored) {
    DataPaths::MakeDirs(tempFolder);
    int fd = g_namedTempFiles ? -1 : open(tempFolder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        // A file system without nameless files: a name of our own, taken away at once.
        std::string pattern = tempFolder + "/FileBackXXXXXX.tmp";
        fd = mkostemps(pattern.data(), 4, O_CLOEXEC);
        if (fd < 0)
            return false;
        unlink(pattern.c_str());
    }
    bool done = false;
    try {
        const std::unique_ptr<CArchive> ar = CArchive::OverDescriptor(fd);
        if (store(*ar)) {
            ar->Flush();
            stored.size = ar->GetStoredSize();
            done = stored.size <= kMaxStreamSize;
            // The figures went through passing buffers of about as many bytes (on several threads).
            SlabPool::NoteHeapWork(size_t(stored.size));
        }
    } catch (const std::exception&) {
        done = false;
    }
    if (!done) {
        close(fd);
        return false;
    }
    stored.fd = fd;
    return true;
}

void CRecoveryWriter::SetNamedTempFilesForTest(bool on) { g_namedTempFiles = on; }

bool CRecoveryWriter::WriteEntry(const std::string& storePath, const std::string& tempFolder,
                                 const std::string& entry, const Copy& copy, std::vector<std::string>& messages,
                                 const StoredContent* stored) {
    if (!stored && copy.content.size() > kMaxStreamSize)
        return false;
    std::unique_ptr<Stg::Storage> root = OpenStoreToChange(storePath, tempFolder, entry, true, messages);
    if (!root)
        return false;
    // The entry is made anew in place of the old one, and the store is written once, whole, when it is
    // complete: until the new file is renamed into place, the disk holds the old store.
    std::unique_ptr<Stg::Storage> storage = root->CreateStorage(entry, kStoreMode | Stg::Create);
    if (!storage)
        return false;
    const auto write = [&](const char* name, const void* bytes, size_t size) {
        std::unique_ptr<Stg::Stream> stream = storage->CreateStream(name, kStoreMode | Stg::Create);
        return stream && stream->Write(bytes, size) == Stg::Error::None ? std::move(stream) : nullptr;
    };
    const auto writeContent = [&]() -> std::unique_ptr<Stg::Stream> {
        if (!stored)
            return write("FileContent", copy.content.data(), copy.content.size());
        std::unique_ptr<Stg::Stream> stream = storage->CreateStream("FileContent", kStoreMode | Stg::Create);
        return stream && stream->SetContentFromFile(stored->fd, 0, stored->size) == Stg::Error::None
                   ? std::move(stream)
                   : nullptr;
    };
    // Kept open until all three are there: each handle's release writes the store when it changed it.
    std::unique_ptr<Stg::Stream> streams[] = {
        write("FileName", copy.fileName.data(), copy.fileName.size()),
        write("SaveTime", copy.saveTime.data(), copy.saveTime.size()),
        writeContent(),
    };
    for (const auto& stream : streams)
        if (!stream) {
            // Only a programming error gets here (the names are valid, the entry new and the sizes
            // checked): the store is not to keep an entry without all of its streams.
            for (auto& s : streams)
                s.reset();
            storage.reset();
            root->DestroyElement(entry);
            return false;
        }
    return root->Commit() == Stg::Error::None;
}

bool CRecoveryWriter::RemoveEntry(const std::string& storePath, const std::string& tempFolder,
                                  const std::string& entry, bool createStore, std::vector<std::string>& messages) {
    std::unique_ptr<Stg::Storage> root = OpenStoreToChange(storePath, tempFolder, entry, createStore, messages);
    if (!root)
        return false;
    const Stg::Error removed = root->DestroyElement(entry);
    return root->Commit() == Stg::Error::None && (removed == Stg::Error::None || removed == Stg::Error::FileNotFound);
}

// --- tickets -----------------------------------------------------------------------------------------

CRecoveryWriter::Ticket::State CRecoveryWriter::Ticket::GetState() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state;
}

bool CRecoveryWriter::Ticket::IsWritten() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state == Ended && m_written;
}

uint64_t CRecoveryWriter::Ticket::GetStoresMade() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_storesMade;
}

uint64_t CRecoveryWriter::StoresMade() { return g_storesMade; }

std::vector<uint8_t> CRecoveryWriter::Ticket::TakeContent() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state == Ended ? std::move(m_copy.content) : std::vector<uint8_t>();
}

void CRecoveryWriter::End(Ticket& ticket, bool written) {
    std::function<bool(CArchive&)> store;  // let go of outside the lock (a snapshot goes with it)
    std::lock_guard<std::mutex> lock(ticket.m_mutex);
    ticket.m_state = Ticket::Ended;
    ticket.m_written = written;
    ticket.m_storesMade = g_storesMade;
    store.swap(ticket.m_copy.store);
}

// --- the queue ---------------------------------------------------------------------------------------

CRecoveryWriter& CRecoveryWriter::Get() {
    static CRecoveryWriter writer;
    return writer;
}

CRecoveryWriter::~CRecoveryWriter() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void CRecoveryWriter::Start() {
    if (!m_thread.joinable())
        m_thread = std::thread([this] { Run(); });
}

std::shared_ptr<CRecoveryWriter::Ticket> CRecoveryWriter::Write(const std::string& storePath, const std::string& entry,
                                                                Copy copy) {
    std::shared_ptr<Ticket> ticket(new Ticket(std::move(copy)));
    const std::string temp = DataPaths::TempDir();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        bool replaced = false;
        for (Job& job : m_jobs)
            if (job.ticket && job.storePath == storePath && job.entry == entry) {
                End(*job.ticket, false);
                job.ticket = ticket;
                replaced = true;
            }
        if (!replaced)
            m_jobs.push_back(Job{storePath, temp, entry, ticket});
        Start();
    }
    m_wake.notify_one();
    return ticket;
}

void CRecoveryWriter::Remove(const std::string& storePath, const std::string& entry, bool createStore) {
    const std::string temp = DataPaths::TempDir();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_jobs.begin(); it != m_jobs.end();) {
            if (it->storePath == storePath && it->entry == entry) {
                if (it->ticket)
                    End(*it->ticket, false);
                createStore = createStore || it->createStore;
                it = m_jobs.erase(it);
            } else {
                ++it;
            }
        }
        m_jobs.push_back(Job{storePath, temp, entry, nullptr, createStore});
        Start();
    }
    m_wake.notify_one();
}

void CRecoveryWriter::WaitIdle() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return m_jobs.empty() && !m_running; });
}

std::vector<std::string> CRecoveryWriter::TakeMessages() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::move(m_messages);
}

void CRecoveryWriter::Run() {
    // Behind the window's thread when the two want the processor at once: the copy can wait a little.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kNice);
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
        if (m_jobs.empty())
            return;  // stopped, with nothing left to do
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_running = true;
        if (job.ticket) {
            std::lock_guard<std::mutex> state(job.ticket->m_mutex);
            job.ticket->m_state = Ticket::Running;
        }
        lock.unlock();

        std::vector<std::string> messages;
        bool done = false;
        if (job.ticket) {
            Copy& copy = job.ticket->m_copy;
            StoredContent stored;
            bool ready = true;
            if (copy.store) {
                // Stored before the store is opened: the snapshot is let go of as soon as it is
                // stored, and the window's thread may delete what it kept for it.
                ready = StoreContent(job.tempFolder, copy.store, stored);
                std::function<bool(CArchive&)> used;
                std::lock_guard<std::mutex> state(job.ticket->m_mutex);
                used.swap(copy.store);
            }
            if (ready) {
                std::lock_guard<std::mutex> store(m_storeMutex);
                done = WriteEntry(job.storePath, job.tempFolder, job.entry, copy, messages,
                                  stored.fd >= 0 ? &stored : nullptr);
            }
            if (stored.fd >= 0)
                close(stored.fd);
        } else {
            std::lock_guard<std::mutex> store(m_storeMutex);
            done = RemoveEntry(job.storePath, job.tempFolder, job.entry, job.createStore, messages);
        }
        if (job.ticket)
            End(*job.ticket, done);
        job.ticket.reset();  // the copy's memory goes here unless its document takes it back

        lock.lock();
        m_messages.insert(m_messages.end(), messages.begin(), messages.end());
        m_running = false;
        m_idle.notify_all();
    }
}
