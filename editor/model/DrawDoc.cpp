#include "editor/model/DrawDoc.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/filename.h>

#include "attributes/records/TextureStruct.h"
#include "editor/model/DeviceContext.h"
#include "editor/model/DocServices.h"
#include "editor/model/DrawingView.h"
#include "editor/model/GeometryLimits.h"
#include "platform/Archive.h"
#include "platform/DataPaths.h"

wxIMPLEMENT_DYNAMIC_CLASS(CDrawDoc, wxDocument);

namespace {

// The smallest layer record: whatever its object record holds, a member count and four values.
constexpr size_t kMinLayerBytes = 20;

// a * b / c rounded half away from zero, as the printer's millimetres become hundredths of an inch.
int MulDiv(int a, int b, int c) {
    if (c == 0)
        return -1;
    const int64_t n = int64_t(a) * b;
    const int64_t q = (std::llabs(n) + std::llabs(int64_t(c)) / 2) / std::llabs(int64_t(c));
    return int(((n < 0) != (c < 0)) ? -q : q);
}

// Writes a new file beside 'path' through 'writeBody' (given the open descriptor; false or an
// exception when it fails) and puts it in the place of 'path' once it is complete and on the disk,
// so that an interrupted or failed write leaves the old file as it was. The file keeps the
// permissions of the one it replaces.
// The new file is hidden (".name.XXXXXX.tmp") and locked from its making until it has taken the
// file's place: what a write killed midway left beside the file is not locked any more, and goes at
// the next write, while the new file of a write that runs in another program is left alone.
template <class WriteBody>
bool ReplaceFileWith(const std::string& path, WriteBody&& writeBody) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    const std::string dir = target.has_parent_path() ? target.parent_path().string() : std::string(".");
    std::string prefix = ".";
    prefix += target.filename().string();
    prefix += '.';
    DataPaths::RemoveUnheldTempFiles(prefix, ".tmp", dir);
    int fd = -1;
    const std::string temp = DataPaths::MakeHeldTempFile(prefix, ".tmp", dir, fd);
    if (temp.empty())
        return false;

    mode_t mode;
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }

    bool ok = true;
    try {
        ok = writeBody(fd);
    } catch (const std::exception&) {
        ok = false;
    }
    ok = ok && fchmod(fd, mode) == 0 && fsync(fd) == 0;
    // Renamed while still open (and locked), so no other program's clearing takes it away first; its
    // bytes are on the disk already.
    ok = ok && rename(temp.c_str(), path.c_str()) == 0;
    if (!ok)
        unlink(temp.c_str());
    close(fd);
    if (!ok)
        return false;
    // The rename itself reaches the disk with the folder.
    const int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
    return true;
}

// Writes all of 'bytes' to 'fd'.
bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
    const uint8_t* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= size_t(n);
    }
    return true;
}

}  // namespace

// --- construction ------------------------------------------------------------------------------------

CDrawDoc::CDrawDoc() : m_guidDoc(NewGuid()) {
    UpdatePageFromPrinter();
    // The template gives the document its layers by a new drawing or a load; until then it already
    // has a current layer, so that nothing ever finds none.
    ChooseCurrentLayer();
}

CDrawDoc::~CDrawDoc() {
    DestroyLayers();
    // The recovery entry goes with the document (a store that cannot be opened is left alone).
    try {
        DropBackupAtEnd();
    } catch (...) {
        // A destructor reports nothing; the entry stays for the recovery panel.
    }
}

// --- page set-up -------------------------------------------------------------------------------------

void CDrawDoc::UpdatePageFromPrinter() {
    int width = 850, height = 1100;
    int widthMm = 0, heightMm = 0;
    if (GetDocServices().GetDefaultPrinterPage(widthMm, heightMm)) {
        width = MulDiv(widthMm, 1000, 254);
        height = MulDiv(heightMm, 1000, 254);
    }
    if (wxSize(width, height) == m_sizePage)
        return;
    m_sizePage = wxSize(width, height);
    m_sizeCanvas = wxSize(int(width * 1.2), int(height * 1.2));
    NoteChange();
}

void CDrawDoc::OnPageSetupChanged() {
    UpdatePageFromPrinter();
    const wxSize page(m_sizeCanvas.x * 5, m_sizeCanvas.y * 5);
    const wxSize line(m_sizeCanvas.x / 50, m_sizeCanvas.y / 50);
    for (auto node = GetViews().GetFirst(); node; node = node->GetNext())
        if (auto* view = dynamic_cast<IDrawingView*>(static_cast<wxView*>(node->GetData())))
            view->SetZoomScale(m_sizeCanvas, page, line);
}

// --- layers ------------------------------------------------------------------------------------------

bool CDrawDoc::SetCurrentLayer(CCanvas* layer) {
    if (!layer || std::find(m_lstCanvas.begin(), m_lstCanvas.end(), layer) == m_lstCanvas.end())
        return false;
    m_pCurCanvas = layer;
    return true;
}

CCanvas* CDrawDoc::AddLayer() {
    auto* layer = new CCanvas;
    m_lstCanvas.push_back(layer);
    NoteChange();
    return layer;
}

std::list<CCanvas*>::iterator CDrawDoc::FindLayerIt(const GUID& guid) {
    return std::find_if(m_lstCanvas.begin(), m_lstCanvas.end(), [&](CCanvas* l) { return l->m_guid == guid; });
}

CCanvas* CDrawDoc::FindLayer(const GUID& guid) const {
    auto it = std::find_if(m_lstCanvas.begin(), m_lstCanvas.end(), [&](CCanvas* l) { return l->m_guid == guid; });
    return it == m_lstCanvas.end() ? nullptr : *it;
}

void CDrawDoc::SetLayerTransparency(const GUID& guid, int percent) {
    if (CCanvas* layer = FindLayer(guid)) {
        layer->m_nTransparency = percent;
        layer->m_bModified = 1;
        NoteChange();
    }
}

void CDrawDoc::DeleteLayer(const GUID& guid) {
    auto it = FindLayerIt(guid);
    if (it == m_lstCanvas.end())
        return;
    CCanvas* layer = *it;
    const bool wasCurrent = layer == m_pCurCanvas;
    m_lstCanvas.erase(it);
    delete layer;
    NoteChange();
    if (wasCurrent) {
        m_pCurCanvas = nullptr;
        ChooseCurrentLayer();
    }
}

void CDrawDoc::MoveLayerToHead(const GUID& guid) {
    auto it = FindLayerIt(guid);
    if (it == m_lstCanvas.end())
        return;
    m_lstCanvas.splice(m_lstCanvas.begin(), m_lstCanvas, it);
    NoteChange();
}

void CDrawDoc::MoveLayerToTail(const GUID& guid) {
    auto it = FindLayerIt(guid);
    if (it == m_lstCanvas.end())
        return;
    m_lstCanvas.splice(m_lstCanvas.end(), m_lstCanvas, it);
    NoteChange();
}

int CDrawDoc::MoveCurrentLayer() {
    if (m_lstCanvas.size() < 2)
        return 0;
    auto it = std::find_if(m_lstCanvas.begin(), m_lstCanvas.end(), [](CCanvas* l) { return l->m_bCurrent != 0; });
    if (it == m_lstCanvas.end())
        it = std::prev(m_lstCanvas.end());
    auto next = std::next(it);
    if (next == m_lstCanvas.end())
        m_lstCanvas.splice(m_lstCanvas.begin(), m_lstCanvas, it);
    else
        m_lstCanvas.splice(std::next(next), m_lstCanvas, it);
    NoteChange();
    return 1;
}

void CDrawDoc::DestroyLayers() {
    std::list<CCanvas*> layers;
    layers.swap(m_lstCanvas);
    m_pCurCanvas = nullptr;
    for (CCanvas* layer : layers)
        delete layer;
    NoteChange();
}

void CDrawDoc::ChooseCurrentLayer() {
    if (m_pCurCanvas && std::find(m_lstCanvas.begin(), m_lstCanvas.end(), m_pCurCanvas) != m_lstCanvas.end())
        return;
    m_pCurCanvas = nullptr;
    for (CCanvas* layer : m_lstCanvas)
        if (layer->m_bCurrent)
            m_pCurCanvas = layer;
    if (!m_pCurCanvas && !m_lstCanvas.empty())
        m_pCurCanvas = m_lstCanvas.back();
    if (!m_pCurCanvas)
        m_pCurCanvas = AddLayer();
}

// --- figures of the current layer ----------------------------------------------------------------------

CDrawObj* CDrawDoc::ObjectAt(const Gdiplus::PointF& pt) const {
    return m_pCurCanvas ? m_pCurCanvas->HitTestObject(pt, nullptr) : nullptr;
}

int CDrawDoc::AddObject(CDrawObj* obj) { return obj ? m_pCurCanvas->AddMember(obj) : -1; }

int CDrawDoc::DeleteObject(CDrawObj* obj, int record) {
    return obj ? m_pCurCanvas->DeleteObjectById(obj->m_guid, record) : 0;
}

void CDrawDoc::Draw(CDC* dc, const IDrawingView* view) {
    const int zoom = view ? view->GetZoom() : 1;
    for (CCanvas* layer : m_lstCanvas)
        layer->DrawLayer(dc, m_sizeCanvas.x * zoom, m_sizeCanvas.y * zoom);
    // The frames of a selection group belong to editing, as the handles do: a printout, and the
    // preview of one, shows the figures only.
    if (!dc || !dc->IsPrinting())
        m_pCurCanvas->DrawSelectionGroup(dc, m_sizeCanvas.x, m_sizeCanvas.y);
}

// --- drawing file --------------------------------------------------------------------------------------

void CDrawDoc::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteString(kFileMagic);
        ar << m_crPaper << int32_t(m_sizePage.x) << int32_t(m_sizePage.y) << int32_t(m_sizeCanvas.x)
           << int32_t(m_sizeCanvas.y) << m_fScale << uint32_t(m_lstCanvas.size());
        for (CCanvas* layer : m_lstCanvas)
            layer->Serialize(ar);
        return;
    }
    if (ar.ReadString() != kFileMagic) {
        GetDocServices().ShowMessage(kMsgWrongFormat);  // the same rule as on opening a file
        return;
    }
    PageSetup setup;
    LayerList layers;
    ReadDrawingBody(ar, setup, layers);
    TakeOver(setup, layers);
}

std::vector<uint8_t> CDrawDoc::StoreDrawing() {
    const std::unique_ptr<CArchive> ar = CArchive::StoringInto(std::move(m_storeRoom));
    m_storeRoom = {};
    // A drawing's size changes little between stores: room for the last one and an eighth more.
    ar->Reserve(m_nLastFileSize + m_nLastFileSize / 8);
    Serialize(*ar);
    m_nLastFileSize = ar->GetBuffer().size();
    return ar->TakeBuffer();
}

void CDrawDoc::RecycleStoredBytes(std::vector<uint8_t> bytes) {
    CArchive::KeepAsRoom(bytes);
    m_storeRoom = std::move(bytes);
}

void CDrawDoc::ReadDrawingBody(CArchive& ar, PageSetup& setup, LayerList& layers, bool upToBreak) {
    int32_t pageW = 0, pageH = 0, canvasW = 0, canvasH = 0;
    ar >> setup.paper >> pageW >> pageH >> canvasW >> canvasH >> setup.scale;
    setup.page = wxSize(pageW, pageH);
    setup.canvas = wxSize(canvasW, canvasH);
    setup.read = true;
    uint32_t count = 0;
    ar >> count;
    // A whole file must hold its count; a copy that breaks off keeps the layers before the break.
    if (!upToBreak) ar.CheckCount(count, kMinLayerBytes);
    for (uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<CCanvas> layer;
        {
            StoredGuidScope stored;  // the record's GUID follows
            layer = std::make_unique<CCanvas>();
        }
        layer->Serialize(ar);
        layer->SetHandleSize(3.0f);
        layers.push_back(std::move(layer));
    }
}

void CDrawDoc::TakeOver(const PageSetup& setup, LayerList& layers, bool whole) {
    if (setup.read) {
        m_crPaper = setup.paper;
        m_sizePage = setup.page;
        m_sizeCanvas = setup.canvas;
        m_fScale = setup.scale;
        NoteChange();
    }
    if (!whole && layers.empty()) return;
    DestroyLayers();
    for (auto& layer : layers)
        m_lstCanvas.push_back(layer.release());
    layers.clear();
    ChooseCurrentLayer();
}

bool CDrawDoc::LoadDrawingFile(const std::string& path, std::string& message) {
    return LoadDrawing(path, message, false) == LoadExtent::Whole;
}

CDrawDoc::LoadExtent CDrawDoc::LoadDrawingFileUpToBreak(const std::string& path, std::string& message) {
    return LoadDrawing(path, message, true);
}

CDrawDoc::LoadExtent CDrawDoc::LoadDrawing(const std::string& path, std::string& message, bool keepPart) {
    std::unique_ptr<CArchive> ar;
    try {
        ar = std::make_unique<CArchive>(path, CArchive::load);
    } catch (const std::exception&) {
        message = kMsgOpenFailed;
        return LoadExtent::Nothing;
    }
    std::string magic;
    try {
        magic = ar->ReadString();
    } catch (const CArchiveException&) {
    }
    if (magic != kFileMagic) {
        message = kMsgWrongFormat;
        return LoadExtent::Nothing;
    }
    m_nLastFileSize = ar->GetPosition() + ar->GetRemaining();
    PageSetup setup;
    LayerList layers;
    const unsigned refused = TextureStruct::RefusedPictureCount();
    LoadExtent extent = LoadExtent::Whole;
    try {
        ReadDrawingBody(*ar, setup, layers, keepPart);
    } catch (const std::exception& e) {
        // Archive errors and whatever a broken record makes a loader give up with; a figure beyond
        // the drawing's reach is said as such.
        message = dynamic_cast<const GeometryLimits::BeyondReach*>(&e) ? kMsgBeyondReach : kMsgUnexpectedFormat;
        if (!keepPart) return LoadExtent::Nothing;
        extent = LoadExtent::Part;
    }
    TakeOver(setup, layers, extent == LoadExtent::Whole);
    if (TextureStruct::RefusedPictureCount() != refused)
        GetDocServices().ShowMessage(kMsgPictureRefused);
    return extent;
}

bool CDrawDoc::WriteDocFile(const std::string& path) {
    // The archive goes to the file as it is made, a chunk at a time, never held whole.
    return ReplaceFileWith(path, [this](int fd) {
        const std::unique_ptr<CArchive> ar = CArchive::OverDescriptor(fd);
        Serialize(*ar);
        ar->Flush();
        m_nLastFileSize = ar->GetStoredSize();
        return true;
    });
}

bool CDrawDoc::ReplaceFileWithBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    return ReplaceFileWith(path, [&bytes](int fd) { return WriteAll(fd, bytes); });
}

// --- framework steps -----------------------------------------------------------------------------------

bool CDrawDoc::OnNewDocument() {
    // The framework's step names the new drawing; a document made outside a template has no one to
    // ask for the name and keeps its title.
    if (GetDocumentManager() && !wxDocument::OnNewDocument())
        return false;
    DestroyLayers();
    m_pCurCanvas = AddLayer();
    return true;
}

bool CDrawDoc::OnOpenDocument(const wxString& path) { return wxDocument::OnOpenDocument(path); }

bool CDrawDoc::DoOpenDocument(const wxString& path) {
    std::string message;
    if (!LoadDrawingFile(path.utf8_string(), message)) {
        GetDocServices().ShowMessage(message);
        return false;
    }
    Modify(false);
    return true;
}

bool CDrawDoc::DoSaveDocument(const wxString& path) {
    for (auto node = GetViews().GetFirst(); node; node = node->GetNext())
        if (auto* view = dynamic_cast<IDrawingView*>(static_cast<wxView*>(node->GetData())))
            view->FinishPendingEdit();
    if (!WriteDocFile(path.utf8_string())) {
        GetDocServices().ShowMessage(kMsgSaveFailed);
        return false;
    }
    return true;
}

bool CDrawDoc::OnSaveDocument(const wxString& path) {
    if (!wxDocument::OnSaveDocument(path))
        return false;
    UpdateBackup(false);
    return true;
}

bool CDrawDoc::SaveAs() { return DoSave(wxString(), true); }

bool CDrawDoc::DoSave(const wxString& path, bool replace) {
    std::string target = path.utf8_string();
    if (target.empty()) {
        std::string proposed = GetFilename().utf8_string();
        if (replace && proposed.empty()) {
            proposed = GetTitle().utf8_string();
            const size_t cut = proposed.find_first_of(":/\\");
            if (cut != std::string::npos)
                proposed.erase(cut);
            wxDocTemplate* docTemplate = GetDocumentTemplate();
            const wxString ext = docTemplate ? docTemplate->GetDefaultExtension() : wxString();
            proposed += '.';
            proposed += ext.empty() ? std::string("vec") : ext.utf8_string();
        }
        target = GetDocServices().PromptSaveFileName(proposed, replace);
        if (target.empty()) {
            UpdateBackup(false);
            return false;
        }
    }
    const wxString file = wxString::FromUTF8(target);
    // Writing a drawing of many figures takes its while: under the busy cursor (once the name is chosen).
    struct Busy {
        Busy() { GetDocServices().BeginBusy(); }
        ~Busy() { GetDocServices().EndBusy(); }
    } busy;
    if (replace) {
        if (!OnSaveDocument(file))
            return false;
        SetTitle(wxFileNameFromPath(file));
        SetFilename(file, true);
        if (wxDocManager* manager = GetDocumentManager())
            manager->AddFileToHistory(file);
        return true;
    }
    // A copy: the document keeps its path and its modified state.
    if (!DoSaveDocument(file))
        return false;
    UpdateBackup(false);
    return true;
}
