#pragma once
// CRecoveryWriter: writes and removes the entries of the recovery store on a thread of its own. The
// autosave of a drawing hands over a snapshot of it (CDrawingSnapshot), which this thread stores into
// a temporary file and streams into the store from there, so the window never waits for the drawing
// to be stored or for the disk, and no memory of the drawing's size is held for it.
//
// One writer serves every document of the program and runs its jobs one at a time, in the order they
// were given. A job opens the store, changes it and closes it again; the store reaches the disk whole,
// as a new file put in the old one's place by a rename, so a crash at any moment leaves the previous
// store or the new one, each complete.
// - A write given while an earlier write of the same entry still waits takes that one's place.
// - A removal takes the place of the entry's writes that have not begun, and runs after one that has:
//   a removed entry never comes back unless it is written again.
// Other users of the store in this process (the recovery panel, the compaction at exit) hold
// LockStore() while they have it open, so the two never meet on its lock.
//
// The public members are for the window's thread (WriteEntry and RemoveEntry for any thread). The
// store's new file, and the temporary file of a stored content, are made in the data folder's
// temporary folder. A job that fails ends without a word (the next autosave tries again). A damaged
// store is moved aside and a new one made; the message for the user waits in TakeMessages for the
// window's thread.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CArchive;

class CRecoveryWriter {
public:
    // What an entry holds: "FileName" and "SaveTime" (8-bit texts, as stored) and "FileContent":
    // 'content', or what 'store' writes when it is given.
    struct Copy {
        std::string fileName;
        std::string saveTime;
        std::vector<uint8_t> content;
        // Stores the content into the archive on the writer's thread (into a temporary file); false
        // when it is no longer wanted, and then nothing is written. Let go of as soon as it has run,
        // and when the write ends without running it.
        std::function<bool(CArchive&)> store = nullptr;
    };
    // A content stored into a temporary file (no name on the disk), open for reading.
    struct StoredContent {
        int fd = -1;
        uint64_t size = 0;
    };

    // One write as given: it waits, runs and ends (written, failed, or replaced by a later job of the
    // same entry before it began).
    class Ticket {
    public:
        enum State { Waiting, Running, Ended };
        State GetState() const;
        bool IsEnded() const { return GetState() == Ended; }
        // Whether the store holds this copy; meaningful once ended.
        bool IsWritten() const;
        // The copy's content given in memory, once ended.
        std::vector<uint8_t> TakeContent();
        // StoresMade() as the write ended: the store it reached is the current one while they agree.
        uint64_t GetStoresMade() const;

    private:
        friend class CRecoveryWriter;
        explicit Ticket(Copy copy) : m_copy(std::move(copy)) {}
        mutable std::mutex m_mutex;
        State m_state = Waiting;
        bool m_written = false;
        uint64_t m_storesMade = 0;
        Copy m_copy;  // read by the writer's thread while running, untouched by others until ended
    };

    // The program's writer.
    static CRecoveryWriter& Get();

    CRecoveryWriter() = default;
    // Runs the jobs still given, then ends the thread.
    ~CRecoveryWriter();
    CRecoveryWriter(const CRecoveryWriter&) = delete;
    CRecoveryWriter& operator=(const CRecoveryWriter&) = delete;

    // Writes 'copy' as the entry 'entry' of the store at 'storePath' (made when missing).
    std::shared_ptr<Ticket> Write(const std::string& storePath, const std::string& entry, Copy copy);
    // Removes the entry; with 'createStore' a missing store is made first (and left empty).
    void Remove(const std::string& storePath, const std::string& entry, bool createStore);
    // Waits until every job given so far has ended.
    void WaitIdle();
    // Held by the process's other users of the store while it is open.
    std::unique_lock<std::mutex> LockStore() { return std::unique_lock<std::mutex>(m_storeMutex); }
    // What the jobs left to tell the user, oldest first; taken once.
    std::vector<std::string> TakeMessages();
    // How many stores the jobs of this program made anew (a missing one, or one in place of a damaged
    // one moved aside): each time, the entries written before are no longer in the store.
    static uint64_t StoresMade();

    // The work of one job on the calling thread (the writer's own calls them with the store locked).
    // The store's new file is made in 'tempFolder' (on the store's file system; "" beside the store).
    // False when the store could not be opened or written; 'messages' receives what is to be told.
    // The entry's "FileContent" is 'stored' when it is given (its file is read when the store is
    // written), else the copy's content.
    static bool WriteEntry(const std::string& storePath, const std::string& tempFolder, const std::string& entry,
                           const Copy& copy, std::vector<std::string>& messages,
                           const StoredContent* stored = nullptr);
    // Runs the copy's 'store' into a new temporary file in 'tempFolder' (without a name on the disk
    // from the start, so nothing is left behind): false, with nothing open, when it answers false,
    // throws or the file cannot be written.
    static bool StoreContent(const std::string& tempFolder, const std::function<bool(CArchive&)>& store,
                             StoredContent& stored);
    // For tests: with 'on', StoreContent makes its file as it does where the file system refuses nameless
    // files (with a name, taken away at once).
    static void SetNamedTempFilesForTest(bool on);
    static bool RemoveEntry(const std::string& storePath, const std::string& tempFolder, const std::string& entry,
                            bool createStore, std::vector<std::string>& messages);

private:
    struct Job {
        std::string storePath;
        std::string tempFolder;
        std::string entry;
        std::shared_ptr<Ticket> ticket;  // null for a removal
        bool createStore = false;
    };
    void Run();
    void Start();
    static void End(Ticket& ticket, bool written);

    std::mutex m_mutex;  // guards the members below
    std::condition_variable m_wake, m_idle;
    std::deque<Job> m_jobs;
    bool m_running = false;
    bool m_stop = false;
    std::vector<std::string> m_messages;
    std::thread m_thread;

    std::mutex m_storeMutex;
};
