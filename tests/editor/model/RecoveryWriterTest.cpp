#include <gtest/gtest.h>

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
