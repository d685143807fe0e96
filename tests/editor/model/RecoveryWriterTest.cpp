#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "DrawDocTestUtil.h"
#include "editor/model/RecoveryWriter.h"
#include "platform/CompoundStorage.h"
#include "platform/Archive.h"
#include "platform/DataPaths.h"

namespace {

using Ticket = CRecoveryWriter::Ticket;

CRecoveryWriter::Copy CopyOf(const std::string& content) {
    return {"title", "time", std::vector<uint8_t>(content.begin(), content.end())};
}

// Entry name -> its "FileContent".
std::map<std::string, std::string> Contents(const std::string& store) {
    std::map<std::string, std::string> contents;
    auto root = Stg::Storage::OpenFile(store, Stg::Read);
    if (!root)
        return contents;
    for (const Stg::ElementStat& e : root->EnumElements()) {
        auto entry = root->OpenStorage(e.name, Stg::Read | Stg::ShareExclusive);
        auto stream = entry ? entry->OpenStream("FileContent", Stg::Read | Stg::ShareExclusive) : nullptr;
        contents[e.name] = stream ? stream->ReadAll() : "?";
    }
    return contents;
}

// Waits (10 s at most) until the writer's thread has taken the write up.
bool TakenUp(const Ticket& ticket) {
    for (int i = 0; i < 10000 && ticket.GetState() == Ticket::Waiting; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return ticket.GetState() != Ticket::Waiting;
}

}  // namespace

// The writer's jobs run one after another in the order given: a write given while an earlier write of
// the same entry waits takes its place, and a removal takes the place of the waiting writes of its
// entry and runs after the one that has begun, so the entry does not come back. The entries of other
// documents are written in between.
TEST_F(DocTest, RecoveryWriterRunsItsJobsInOrderAndARemovalIsFinal) {
    const std::string store = m_services.m_storePath;
    CRecoveryWriter writer;
    std::shared_ptr<Ticket> running, replaced, last, other;
    {
        const auto held = writer.LockStore();
        running = writer.Write(store, "a", CopyOf("first"));
        ASSERT_TRUE(TakenUp(*running));
        EXPECT_EQ(running->GetState(), Ticket::Running);
        other = writer.Write(store, "b", CopyOf("other"));
        replaced = writer.Write(store, "a", CopyOf("second"));
        last = writer.Write(store, "a", CopyOf("third"));
        EXPECT_TRUE(replaced->IsEnded());
        EXPECT_FALSE(replaced->IsWritten());
        EXPECT_EQ(last->GetState(), Ticket::Waiting);
        writer.Remove(store, "a", false);  // the document closes
        EXPECT_TRUE(last->IsEnded());
        EXPECT_EQ(running->GetState(), Ticket::Running);
    }
    writer.WaitIdle();
    EXPECT_TRUE(running->IsWritten());
    EXPECT_TRUE(other->IsWritten());
    EXPECT_FALSE(last->IsWritten());
    EXPECT_EQ(Contents(store), (std::map<std::string, std::string>{{"b", "other"}}));
    // An ended write hands its memory back.
    EXPECT_EQ(other->TakeContent(), CopyOf("other").content);
    EXPECT_TRUE(writer.TakeMessages().empty());
}

// A content given as a store: the writer's thread stores it (into a file of its own) and writes it as
// the entry's content; a store that gives up or fails writes nothing and leaves the entry as it was.
// The store is let go of as soon as it has run, and when its write ends without running (taken over
// by a later write of the same entry).
TEST_F(DocTest, RecoveryWriterStoresAContentGivenAsAStore) {
    const std::string store = m_services.m_storePath;
    CRecoveryWriter writer;
    const auto storing = [](std::string bytes, bool answer, const std::shared_ptr<int>& held) {
        CRecoveryWriter::Copy copy{"title", "time", {}};
        copy.store = [bytes, answer, held](CArchive& ar) {
            if (bytes == "throws") throw CArchiveException(CArchiveException::writeFailed, "full");
            ar.Write(bytes.data(), bytes.size());
            return answer;
        };
        return copy;
    };
    const auto held = std::make_shared<int>(0);
    std::shared_ptr<Ticket> written = writer.Write(store, "a", storing(std::string(70000, 'x'), true, held));
    writer.WaitIdle();
    EXPECT_TRUE(written->IsWritten());
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_EQ(Contents(store), (std::map<std::string, std::string>{{"a", std::string(70000, 'x')}}));
    for (const char* bytes : {"given up", "throws"}) {
        SCOPED_TRACE(bytes);
        const std::shared_ptr<Ticket> failed = writer.Write(store, "a", storing(bytes, false, held));
        writer.WaitIdle();
        EXPECT_TRUE(failed->IsEnded());
        EXPECT_FALSE(failed->IsWritten());
        EXPECT_EQ(held.use_count(), 1);
        EXPECT_EQ(Contents(store), (std::map<std::string, std::string>{{"a", std::string(70000, 'x')}}));
    }
    {
        const auto lock = writer.LockStore();
        const std::shared_ptr<Ticket> running = writer.Write(store, "b", CopyOf("other"));
        ASSERT_TRUE(TakenUp(*running));
        const std::shared_ptr<Ticket> waiting = writer.Write(store, "a", storing("first", true, held));
        writer.Write(store, "a", storing("second", true, held));
        EXPECT_TRUE(waiting->IsEnded());
        EXPECT_EQ(held.use_count(), 2);  // the second write's store only
    }
    writer.WaitIdle();
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_EQ(Contents(store), (std::map<std::string, std::string>{{"a", "second"}, {"b", "other"}}));
    // No file of a stored content is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(DataPaths::TempDir()), {}), 0);
    EXPECT_TRUE(writer.TakeMessages().empty());
}

// A content is stored into a file without a name where the file system allows it, else into one whose
// name is taken away at once (the route of file systems that refuse nameless files, taken here on
// purpose): either way the folder is as it was found while the file is open and after, whether the
// content is stored or its store fails, and a stored content is whole.
TEST_F(DocTest, StoringAContentLeavesItsFolderAsItWasFound) {
    const std::string folder = DataPaths::TempDir();
    WriteBytes(folder + "/FileBack123456.tmp", {1, 2, 3});  // a file that is not ours stays
    const auto listing = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string() + " " + std::to_string(entry.file_size()));
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> found = listing();
    std::string content(3u << 20, '\0');  // several of the archive's writes
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = char(i * 131 + (i >> 12));
    struct Case {
        const char* what;
        std::function<bool(CArchive&)> store;
        bool stored;
    };
    const Case cases[] = {
        {"stored", [&](CArchive& ar) { ar.Write(content.data(), content.size()); return true; }, true},
        {"given up", [&](CArchive& ar) { ar.Write(content.data(), content.size()); return false; }, false},
        {"thrown", [&](CArchive& ar) -> bool {
             ar.Write(content.data(), content.size());
             throw CArchiveException(CArchiveException::writeFailed, "full");
         }, false},
    };
    struct Route {
        explicit Route(bool named) { CRecoveryWriter::SetNamedTempFilesForTest(named); }
        ~Route() { CRecoveryWriter::SetNamedTempFilesForTest(false); }
    };
    for (const bool named : {false, true}) {
        const Route route(named);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (named ? ", named" : ", nameless"));
            CRecoveryWriter::StoredContent stored;
            ASSERT_EQ(CRecoveryWriter::StoreContent(folder, c.store, stored), c.stored);
            EXPECT_EQ(listing(), found);
            if (!c.stored)
                continue;
            // The route taken: the file's name, as the system gives it, is ours only on the named route.
            char link[4096] = {};
            ASSERT_GT(readlink(("/proc/self/fd/" + std::to_string(stored.fd)).c_str(), link, sizeof link - 1), 0);
            EXPECT_EQ(std::string(link).find("/FileBack") != std::string::npos, named) << link;
            ASSERT_EQ(stored.size, content.size());
            std::string read(content.size(), '\0');
            EXPECT_EQ(pread(stored.fd, read.data(), read.size(), 0), ssize_t(read.size()));
            EXPECT_TRUE(read == content);
            close(stored.fd);
            EXPECT_EQ(listing(), found);
        }
    }
}

// A drawing closed while its copy is being written: the writing ends (nothing of the document is
// used by it), and then the entry goes; the other drawing's entry stays.
TEST_F(DocTest, ClosingADrawingWhileItsCopyIsWrittenLeavesNoEntry) {
    auto other = NewDoc();
    other->UpdateBackup(true);
    CDrawDoc::FinishBackups();
    for (const bool drop : {false, true}) {
        SCOPED_TRACE(drop ? "saved, then closed" : "closed");
        auto doc = NewDoc();
        CCanvas* layer = doc->GetCurrentLayer();
        for (int i = 0; i < 2000; ++i)
            layer->AppendMember(MakeRect(layer, float(i), 0, 5, 5, i));
        doc->Modify(true);
        const std::string name = doc->GetRecoveryEntryName();
        {
            const auto held = CRecoveryWriter::Get().LockStore();
            doc->UpdateBackup(true);
            EXPECT_TRUE(doc->IsBackupRunning());
            if (drop)
                doc->UpdateBackup(false);
            doc->Modify(false);
            doc.reset();
        }
        CDrawDoc::FinishBackups();
        const auto contents = Contents(m_services.m_storePath);
        EXPECT_EQ(contents.count(name), 0u);
        EXPECT_EQ(contents.count(other->GetRecoveryEntryName()), 1u);
        EXPECT_EQ(contents.size(), 1u);
    }
}
