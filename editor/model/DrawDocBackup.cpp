// The recovery copy of a drawing in the recovery store.
#include <cctype>
#include <chrono>
#include <ctime>
#include <exception>
#include <filesystem>
#include <string_view>
#include <thread>

#include "attributes/records/GuidText.h"
#include "controls/StorageFile.h"
#include "editor/model/DocServices.h"
#include "editor/model/DrawDoc.h"
#include "platform/DataPaths.h"
#include "platform/TextCodec.h"

namespace {

constexpr uint32_t kStoreMode = Stg::ReadWrite | Stg::ShareExclusive;
// The store is opened (or made) up to this many times, 100 ms apart, before a write gives up.
constexpr int kStoreAttempts = 10;

std::string SaveTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    const size_t n = std::strftime(text, sizeof text, "%Y年%m月%d日-%H:%M", &local);
    return std::string(text, n);
}

bool WriteStream(Stg::Stream& stream, std::string_view bytes) { return stream.WriteAll(bytes) == Stg::Error::None; }

}  // namespace


std::string CDrawDoc::GetRecoveryEntryName() const {
    std::string name = MakeUuidToString(&m_guidDoc).substr(0, 31);
    for (char& c : name)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

namespace {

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

}  // namespace

bool CDrawDoc::OpenRecoveryStore(CStorageFile& store) {
    const std::string path = GetDocServices().GetRecoveryStorePath();
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty())
        DataPaths::MakeDirs(folder.string());
    // A store that cannot be moved aside is reported once per run, not at every autosave.
    static bool s_stuckReported = false;
    for (int attempt = 0; attempt < kStoreAttempts; ++attempt) {
        if (attempt > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        Stg::Error error = Stg::Error::None;
        if (store.OpenStorageFile(path, kStoreMode, &error))
            return true;
        if (error == Stg::Error::InvalidHeader || error == Stg::Error::DocFileCorrupt) {
            // There, but no sound store: waiting will not mend it. It is kept (it may still hold
            // something worth saving) and recovery goes on in a new store.
            const std::string aside = MoveDamagedStoreAside(path);
            if (aside.empty()) {
                if (!s_stuckReported)
                    GetDocServices().ShowMessage(std::string(kMsgRecoveryStoreDamaged) + path);
                s_stuckReported = true;
                return false;
            }
            GetDocServices().ShowMessage(std::string(kMsgRecoveryStoreDamaged) + aside);
        }
        if (store.CreateStorageFile(path, kStoreMode)) {
            store.GetRootStorage()->SetClass(MakeStringToUuid(kRecoveryStoreClass));
            return true;
        }
    }
    return false;
}

void CDrawDoc::UpdateBackup(bool write) {
    // Everything the entry will hold is made before the store is touched.
    std::vector<uint8_t> content;
    std::string title, time;
    if (write) {
        try {
            content = StoreDrawing();
        } catch (const std::exception&) {
            return;
        }
        title = TextCodec::Utf8ToGbk(GetUserReadableName().utf8_string());
        time = TextCodec::Utf8ToGbk(SaveTimeText());
    }

    // The memory of the content serves the next autosave; without a write (the drawing was saved or
    // goes) nothing is kept.
    CStorageFile& store = GetDocServices().GetRecoveryStore();
    if (!OpenRecoveryStore(store)) {
        RecycleStoredBytes(std::move(content));
        return;
    }
    const std::string name = GetRecoveryEntryName();
    if (!write) {
        RecycleStoredBytes({});
        store.DestroyElement(name);
        store.Close();
        return;
    }

    // The new entry is built under a name of its own and takes the place of the old one only when
    // all of it is there; the store reaches the disk whole at each write, so the disk holds either
    // the old entry or the new one, never one that names a drawing without its content.
    Stg::Storage* root = store.GetRootStorage();
    std::string building = "~";
    building.append(name, 0, 30);
    bool done = false;
    try {
        root->DestroyElement(building);
        if (store.CreateStorage(building, true, kStoreMode | Stg::Create)) {
            {
                std::unique_ptr<Stg::Stream> fileContent, saveTime, fileName;
                done = store.CreateStream("FileContent", fileContent, kStoreMode) &&
                       WriteStream(*fileContent, std::string_view(reinterpret_cast<const char*>(content.data()),
                                                                  content.size())) &&
                       store.CreateStream("SaveTime", saveTime, kStoreMode) && WriteStream(*saveTime, time) &&
                       store.CreateStream("FileName", fileName, kStoreMode) && WriteStream(*fileName, title);
            }
            store.ExitStorage();
        }
        if (done) {
            root->DestroyElement(name);
            done = root->RenameElement(building, name) == Stg::Error::None;
        }
        if (!done)
            root->DestroyElement(building);
    } catch (...) {
        // The store's own errors end the write; the old entry stays.
    }
    store.Close();
    RecycleStoredBytes(std::move(content));
}
