// The recovery copy of a drawing in the recovery store.
#include <algorithm>
#include <cctype>
#include <ctime>

#include "attributes/records/GuidText.h"
#include "editor/model/DocServices.h"
#include "editor/model/DrawDoc.h"
#include "editor/model/DrawingSnapshot.h"
#include "editor/model/RecoveryWriter.h"
#include "platform/TextCodec.h"

namespace {

std::string SaveTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    const size_t n = std::strftime(text, sizeof text, "%Y年%m月%d日-%H:%M", &local);
    return std::string(text, n);
}

}  // namespace

std::string CDrawDoc::GetRecoveryEntryName() const {
    std::string name = MakeUuidToString(&m_guidDoc).substr(0, 31);
    for (char& c : name)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

void CDrawDoc::ShowRecoveryMessages() {
    for (const std::string& message : CRecoveryWriter::Get().TakeMessages())
        GetDocServices().ShowMessage(message);
}

void CDrawDoc::Modify(bool modified) {
    wxDocument::Modify(modified);
    if (modified)
        NoteChange();
}

uint64_t CDrawDoc::GetChangeSerial() const {
    uint64_t serial = m_nChangeSerial;
    for (const CCanvas* layer : m_lstCanvas)
        serial = std::max(serial, layer->GetLastEditSerial());
    return serial;
}

bool CDrawDoc::IsBackupDue() const {
    if (!IsModified())
        return false;
    if (!m_backup || m_nBackupSerial != GetChangeSerial())
        return true;
    // The copy of the drawing as it is: due again only when it did not reach the store, or the store
    // it reached was replaced by a new one since (a damaged store is moved aside, with every entry).
    if (!m_backup->IsEnded())
        return false;
    return !m_backup->IsWritten() || m_backup->GetStoresMade() != CRecoveryWriter::StoresMade();
}

bool CDrawDoc::IsBackupRunning() const { return m_backup && !m_backup->IsEnded(); }

void CDrawDoc::UpdateBackup(bool write, std::vector<CDrawingSnapshot::Substitute> substitutes) {
    ShowRecoveryMessages();
    CRecoveryWriter& writer = CRecoveryWriter::Get();
    const std::string store = GetDocServices().GetRecoveryStorePath();
    if (!write) {
        // A write still running ends before the removal runs; without a copy nothing is kept.
        writer.Remove(store, GetRecoveryEntryName(), true);
        m_backup.reset();
        m_bBackupGiven = false;
        return;
    }

    // The drawing as it is now, stored by the writer's thread while the window goes on.
    CRecoveryWriter::Copy copy;
    copy.fileName = TextCodec::Utf8ToGbk(GetUserReadableName().utf8_string());
    copy.saveTime = TextCodec::Utf8ToGbk(SaveTimeText());
    copy.store = [snapshot = CDrawingSnapshot::Take(*this, std::move(substitutes))](CArchive& ar) { return snapshot->Store(ar); };
    const uint64_t serial = GetChangeSerial();
    m_backup = writer.Write(store, GetRecoveryEntryName(), std::move(copy));
    m_nBackupSerial = serial;
    m_bBackupGiven = true;
}

void CDrawDoc::DropBackupAtEnd() {
    // Only a document that gave a copy since its entry was last removed can have one.
    if (!m_bBackupGiven)
        return;
    CRecoveryWriter::Get().Remove(GetDocServices().GetRecoveryStorePath(), GetRecoveryEntryName(), false);
    m_backup.reset();
}

void CDrawDoc::FinishBackups() {
    CRecoveryWriter::Get().WaitIdle();
    CDrawingSnapshot::FreeKeptFigures();
    ShowRecoveryMessages();
}
