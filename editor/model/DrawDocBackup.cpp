// The recovery copy of a drawing in the recovery store.
#include <cctype>
#include <ctime>
#include <exception>

#include "attributes/records/GuidText.h"
#include "editor/model/DocServices.h"
#include "editor/model/DrawDoc.h"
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

bool CDrawDoc::IsBackupRunning() const { return m_backup && !m_backup->IsEnded(); }

void CDrawDoc::UpdateBackup(bool write) {
    ShowRecoveryMessages();
    CRecoveryWriter& writer = CRecoveryWriter::Get();
    const std::string store = GetDocServices().GetRecoveryStorePath();
    if (!write) {
        // A write still running ends before the removal runs; without a copy nothing is kept.
        writer.Remove(store, GetRecoveryEntryName(), true);
        m_backup.reset();
        RecycleStoredBytes({});
        m_bBackupGiven = false;
        return;
    }

    // The memory of the last copy, once written, serves this one.
    if (m_backup && m_backup->IsEnded())
        RecycleStoredBytes(m_backup->TakeContent());
    CRecoveryWriter::Copy copy;
    try {
        copy.content = StoreDrawing();
    } catch (const std::exception&) {
        return;
    }
    copy.fileName = TextCodec::Utf8ToGbk(GetUserReadableName().utf8_string());
    copy.saveTime = TextCodec::Utf8ToGbk(SaveTimeText());
    m_backup = writer.Write(store, GetRecoveryEntryName(), std::move(copy));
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
    ShowRecoveryMessages();
}
