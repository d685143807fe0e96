#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "DrawDocTestUtil.h"
#include "editor/model/RecoveryWriter.h"
#include "platform/CompoundStorage.h"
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

// Memory made ahead for a copy: the job writes nothing, takes no place of a write and hands back empty
// memory of the size asked for.
TEST_F(DocTest, RecoveryWriterMakesMemoryAheadWithoutTouchingTheStore) {
    const std::string store = m_services.m_storePath;
    CRecoveryWriter writer;
    const std::shared_ptr<Ticket> write = writer.Write(store, "a", CopyOf("copy"));
    const std::shared_ptr<Ticket> room = writer.PrepareRoom(size_t(3) << 20);
    writer.WaitIdle();
    EXPECT_TRUE(write->IsWritten());
    ASSERT_TRUE(room->IsEnded());
    EXPECT_FALSE(room->IsWritten());
    const std::vector<uint8_t> memory = room->TakeContent();
    EXPECT_TRUE(memory.empty());
    EXPECT_GE(memory.capacity(), size_t(3) << 20);
    EXPECT_EQ(Contents(store), (std::map<std::string, std::string>{{"a", "copy"}}));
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
