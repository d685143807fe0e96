#pragma once
// CDrawDoc: one open drawing: its layers with one current layer, the page set-up, and the GUID that
// names its recovery entry.
//
// Layers run from the head (the bottom layer, drawn first) to the tail (the top). The document owns
// them. There is always a current layer and it is always one of the document's layers: whenever
// the current one goes (a load, a deletion), the layer flagged current takes its place, else the top
// layer, else a new empty layer.
//
// Drawing file (the archive's little-endian form, no version and no checksum):
//     string "ZEMBA_FILE" (length byte 10, then the 10 characters), uint32 paper colour (0x00BBGGRR),
//     int32 page width, page height, canvas width, canvas height (hundredths of an inch),
//     float scale, uint32 layer count, then one layer record per layer from the head.
// The header is 39 bytes. Saving writes a temporary file beside the target and puts it in the
// target's place only once it is complete and on the disk; loading reads into new layers and takes
// them over only when the whole file was read. A failed save or load leaves file and document as
// they were and tells the user.
//
// Recovery entry: while the drawing is modified the editor keeps a copy of it in the recovery store
// (a compound file), in a storage named by the first 31 characters of the GUID's text in lower case,
// with the streams "FileName" (the title), "SaveTime" ("%Y年%m月%d日-%H:%M", local time) and
// "FileContent" (a whole drawing file); the texts are 8-bit GBK without terminator. A save or the
// end of the document removes it.
//
// Figure data (a ".vsc" file or a stencil element's "DrawCmd" stream): the string "ZEMBA_VUVUVA"
// and a group record; a ".vsc" file has a layer's four values after it, which are not read.
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include <wx/docview.h>

#include "editor/model/Canvas.h"
#include "editor/model/DrawingSnapshot.h"
#include "editor/model/RecoveryWriter.h"
#include "platform/IconImage.h"
#include "platform/GdiplusTypes.h"
#include "platform/Guid.h"

class CArchive;
class CDC;
class CDrawCombo;
class CDrawObj;
class CFigureDataReader;
class IDrawingView;

class CDrawDoc : public wxDocument {
    wxDECLARE_DYNAMIC_CLASS(CDrawDoc);

public:
    // Texts shown to the user.
    static constexpr const char* kMsgOpenFailed = "打开文件失败!";
    static constexpr const char* kMsgWrongFormat = "错误的文件格式！";
    static constexpr const char* kMsgUnexpectedFormat = "意外的文件格式!";
    // A drawing or figure file refused because a figure's coordinates lie beyond the drawing's reach
    // (GeometryLimits): the file is whole and of the right kind, but its figures cannot be drawn.
    static constexpr const char* kMsgBeyondReach = "文件中有图形的坐标超出绘图范围，无法打开!";
    // A stencil's figures refused by the drop: they, or the move to the drop point, lie beyond the
    // drawing's reach.
    static constexpr const char* kMsgDropBeyondReach = "模板图元中有图形的坐标超出绘图范围，无法放入绘图!";
    static constexpr const char* kMsgSaveFailed = "保存文件失败!";
    // Followed by the path the damaged recovery store was moved to.
    static constexpr const char* kMsgRecoveryStoreDamaged = "恢复数据文件已损坏，已新建恢复数据文件。损坏的文件已移至：";
    // Shown once per load when stored pictures were refused (they load as no picture).
    static constexpr const char* kMsgPictureRefused = "文件中有无法读取的图片，已按无图片载入。";

    static constexpr const char* kFileMagic = "ZEMBA_FILE";
    static constexpr const char* kFigureMagic = "ZEMBA_VUVUVA";
    static constexpr size_t kHeaderSize = 39;
    // Class id of a recovery store's root storage.
    static constexpr const char* kRecoveryStoreClass = "0DC2DAB9-DA3C-4E06-BD6B-7BD3B5A138DF";

    // Page 820 x 1122, canvas 984 x 1346, white paper, scale 1, a new GUID, no layers yet; then the
    // page is taken from the default printer.
    CDrawDoc();
    // Destroys the layers and removes the recovery entry (when the store can be opened).
    ~CDrawDoc() override;
    CDrawDoc(const CDrawDoc&) = delete;
    CDrawDoc& operator=(const CDrawDoc&) = delete;

    // --- page set-up (sizes in hundredths of an inch) -------------------------------------------
    uint32_t GetPaperColor() const { return m_crPaper; }
    void SetPaperColor(uint32_t colorRef) {
        m_crPaper = colorRef;
        NoteChange();
    }
    wxSize GetPageSize() const { return m_sizePage; }
    void SetPageSize(int width, int height) {
        m_sizePage = wxSize(width, height);
        NoteChange();
    }
    wxSize GetCanvasSize() const { return m_sizeCanvas; }
    void SetCanvasSize(int width, int height) {
        m_sizeCanvas = wxSize(width, height);
        NoteChange();
    }
    float GetScale() const { return m_fScale; }
    void SetScale(float scale) {
        m_fScale = scale;
        NoteChange();
    }
    const GUID& GetDocGuid() const { return m_guidDoc; }

    // The default printer's page (850 x 1100 without a printer). When it differs from the page
    // size, the page takes it and the canvas becomes 1.2 times the page, truncated.
    void UpdatePageFromPrinter();
    // After the printer set-up: UpdatePageFromPrinter, then every drawing view of the document is
    // given the canvas as its logical size (page step 5 canvases, line step a 50th of the canvas).
    void OnPageSetupChanged();

    // --- layers ------------------------------------------------------------------------------------
    const std::list<CCanvas*>& GetLayers() const { return m_lstCanvas; }
    CCanvas* GetCurrentLayer() const { return m_pCurCanvas; }
    // Makes a layer of this document current; false (and nothing changes) for any other.
    bool SetCurrentLayer(CCanvas* layer);
    // Appends a new empty layer at the top and answers it (it does not become current).
    CCanvas* AddLayer();
    CCanvas* FindLayer(const GUID& guid) const;
    // These do nothing when no layer has the GUID.
    void SetLayerTransparency(const GUID& guid, int percent);
    void DeleteLayer(const GUID& guid);
    void MoveLayerToHead(const GUID& guid);
    void MoveLayerToTail(const GUID& guid);
    // Moves the first layer flagged current (the top layer when none is) one place up; the top
    // layer goes to the bottom. 1 when a layer moved, 0 with fewer than two layers.
    int MoveCurrentLayer();

    // --- figures of the current layer ------------------------------------------------------------
    CDrawObj* ObjectAt(const Gdiplus::PointF& pt) const;
    // Puts the figure on top of the current layer as one undo step; the layer owns it.
    int AddObject(CDrawObj* obj);
    // Deletes the figure with obj's GUID from the current layer (one undo step when 'record').
    int DeleteObject(CDrawObj* obj, int record);

    // Every layer (at the view's zoom), then the current layer's selection group feedback.
    using wxDocument::Draw;
    void Draw(CDC* dc, const IDrawingView* view);

    // --- files ---------------------------------------------------------------------------------
    // Storing writes the drawing file. Loading reads one into new layers and takes them over at the
    // end: a wrong magic shows kMsgWrongFormat (as opening does) and reads nothing more; archive errors pass
    // through with the document unchanged.
    void Serialize(CArchive& ar);
    // The drawing file's bytes, made in the memory last handed back with RecycleStoredBytes.
    std::vector<uint8_t> StoreDrawing();
    // Keeps the memory of stored bytes no longer needed for the next StoreDrawing (for a caller that
    // stores the drawing again and again); an empty vector lets go of what is kept.
    void RecycleStoredBytes(std::vector<uint8_t> bytes);
    // Writes the drawing file to 'path' in place of what is there; false (nothing shown) when it
    // cannot be written completely, the old file then being as it was.
    bool WriteDocFile(const std::string& path);

    // Writes 'bytes' to 'path' the way a drawing is saved: beside it first, then in its place once
    // complete; false (the old file as it was) when that fails.
    static bool ReplaceFileWithBytes(const std::string& path, const std::vector<uint8_t>& bytes);

    // The framework's new drawing: all layers go and one new current layer is added.
    bool OnNewDocument() override;
    // Reads a drawing file in place of the document's content, as opening does but outside the
    // framework's open step (the path and the modified state stay). False, with the document as it was
    // and 'message' the text to show (kMsgOpenFailed, kMsgWrongFormat, kMsgUnexpectedFormat, or
    // kMsgBeyondReach for a figure beyond GeometryLimits), when the file cannot be read whole.
    bool LoadDrawingFile(const std::string& path, std::string& message);
    // How much of a drawing file a load took over.
    enum class LoadExtent { Nothing, Part, Whole };
    // As LoadDrawingFile, for a copy that may break off where its writing stopped: what was read whole
    // before the break is taken over (the page set-up when the header was whole, every whole layer; the
    // document keeps its own layers when no layer was), with 'message' kMsgUnexpectedFormat (or
    // kMsgBeyondReach). Nothing, with the document as it was, when the file cannot be opened or is no
    // drawing file.
    LoadExtent LoadDrawingFileUpToBreak(const std::string& path, std::string& message);
    // Checks the file's magic first (kMsgOpenFailed, kMsgWrongFormat), then loads it.
    bool OnOpenDocument(const wxString& path) override;
    // Saves; a successful save removes the recovery entry.
    bool OnSaveDocument(const wxString& path) override;
    bool SaveAs() override;
    // Saves to 'path', or to a name the user picks when 'path' is empty (cancelling the prompt
    // removes the recovery entry). With 'replace' the document takes the new path.
    bool DoSave(const wxString& path, bool replace);

    // Reads figure data into a new group that belongs to the caller (it is on no layer), gives every
    // imported object whose GUID the current layer already uses (or that the data uses twice) a
    // new GUID, keeps connectors pointing at the figures they named, and centres the group on
    // (x, y): client coordinates of 'view', or document coordinates without one (a transform of the
    // group itself goes into its members first; a group centred within a unit of the point already
    // stays put, so a dropped figure stored and dropped again lands where it was; the group is placed
    // by CDrawCombo::PlacementBounds). Null when the file cannot be read, is no figure data or breaks
    // off; null too, with kMsgDropBeyondReach shown, when it holds figures beyond GeometryLimits or
    // the move to the point would carry them there.
    std::unique_ptr<CDrawCombo> ImportVuvuvaFile(const std::string& path, float x, float y,
                                                 const IDrawingView* view);
    // The same for figure data held in memory (a stencil element's "DrawCmd").
    std::unique_ptr<CDrawCombo> ImportVuvuvaData(const std::vector<uint8_t>& bytes, float x, float y,
                                                 const IDrawingView* view);
    // The same for figure data read (or being read) by 'reader': what is left of it is read first.
    // Without 'checkReadBack' the group is not stored and read again to see that it stays within
    // reach: for a caller that places it through a commit that checks exactly that (the select tool's
    // release), and says why when it refuses.
    std::unique_ptr<CDrawCombo> ImportRead(CFigureDataReader& reader, float x, float y, const IDrawingView* view,
                                           bool checkReadBack = true);
    // Figure data of 'figures': the magic, then its record (a group's, or a layer's for a figure file).
    static std::vector<uint8_t> StoreFigureData(CDrawCombo& figures);
    // Gives each object of the imported tree whose GUID is already in use (by 'layer' or an object
    // imported before it) a new one, then points connectors at the new GUIDs of the figures they named.
    static void RenewImportedGuids(CDrawCombo& imported, CCanvas* layer);

    // --- icon formats --------------------------------------------------------------------------------
    // The icon images collected by the add-icon command, written as an icon file by the picture
    // export; empty with a new document and not part of the drawing file.
    IconFormatList& GetIconFormats() { return m_iconFormats; }
    const IconFormatList& GetIconFormats() const { return m_iconFormats; }

    // --- recovery copy ---------------------------------------------------------------------------
    // With 'write': hands a snapshot of the drawing (CDrawingSnapshot) to the recovery writer, which
    // stores it and makes the entry anew on its own thread, and puts it in place of the old one only
    // when complete; without: the writer removes the entry (after a write of it still running).
    // Failures, and a snapshot cancelled by a change of its figures in place, end the write silently
    // (the next tick tries again). Messages the writer left are shown first. The copy holds
    // 'substitutes' in place of the figures they name (an open text edit's figure as committed).
    void UpdateBackup(bool write, std::vector<CDrawingSnapshot::Substitute> substitutes = {});
    // Whether the last copy handed to the writer is not yet written (or given up).
    bool IsBackupRunning() const;
    // Whether the autosave is to write a copy: the drawing is modified, and the store holds no copy of
    // it as it is now (none was written since it last changed, or since the entry was removed; the
    // last write failed; or the store was made anew since, without it). The copy in the store stays
    // as it is while nothing changes.
    bool IsBackupDue() const;
    // Counts a change of the drawing: the recovery copy is due again. Modify(true) and the document's
    // own changes (page set-up, paper, scale, layers added, deleted, ordered, their transparency, a
    // load) count; so does every step a layer records, undoes or redoes (CCanvas::GetLastEditSerial).
    void NoteChange() { m_nChangeSerial = CCanvas::NextChangeSerial(); }
    // The serial of the drawing's last change (larger after every change).
    uint64_t GetChangeSerial() const;
    // A change of the drawing counts (NoteChange).
    void Modify(bool modified) override;
    // Shows what the recovery writer left to tell the user.
    static void ShowRecoveryMessages();
    // Waits until the recovery writer has done every write and removal given so far, then shows its
    // messages (at the end of the program, before the store is compacted).
    static void FinishBackups();
    // The entry's name: 31 lower-case characters of the GUID's text.
    std::string GetRecoveryEntryName() const;
    // The recovery entry a restored document came from (empty for any other document).
    void SetRestoreKey(const std::string& key) { m_strRestoreKey = key; }
    bool IsRestoreKey(const std::string& key) const { return m_strRestoreKey == key; }

protected:
    bool DoSaveDocument(const wxString& path) override;
    bool DoOpenDocument(const wxString& path) override;

private:
    struct PageSetup {
        uint32_t paper = 0xFFFFFF;
        wxSize page{820, 1122};
        wxSize canvas{984, 1346};
        float scale = 1.0f;
        bool read = false;  // the header was read whole
    };
    using LayerList = std::list<std::unique_ptr<CCanvas>>;

    // Reads everything after the magic into 'setup' and 'layers' (each layer once read whole); throws
    // CArchiveException. 'upToBreak': the file may end before its layer count says.
    static void ReadDrawingBody(CArchive& ar, PageSetup& setup, LayerList& layers, bool upToBreak = false);
    // Takes over a read drawing: the page set-up when its header was read, and the layers in place of
    // the document's own (which a drawing read only in part keeps when it brings no layer).
    void TakeOver(const PageSetup& setup, LayerList& layers, bool whole = true);
    LoadExtent LoadDrawing(const std::string& path, std::string& message, bool keepPart);
    void DestroyLayers();
    // Keeps the current layer valid: the last flagged layer, else the top one, else a new one.
    void ChooseCurrentLayer();
    std::list<CCanvas*>::iterator FindLayerIt(const GUID& guid);
    // The end of the document: has the writer remove the entry, when one can exist.
    void DropBackupAtEnd();

    GUID m_guidDoc;
    CCanvas* m_pCurCanvas = nullptr;
    size_t m_nLastFileSize = 0;  // bytes of the last drawing file stored or loaded
    std::vector<uint8_t> m_storeRoom;  // memory for the next StoreDrawing (no bytes)
    std::shared_ptr<CRecoveryWriter::Ticket> m_backup;  // the last copy handed to the writer
    uint64_t m_nBackupSerial = 0;                        // GetChangeSerial() of that copy's drawing
    uint64_t m_nChangeSerial = 0;                        // of the document's own last change
    bool m_bBackupGiven = false;  // a copy was handed over since the entry was last removed
    std::list<CCanvas*> m_lstCanvas;
    wxSize m_sizePage{820, 1122};
    uint32_t m_crPaper = 0xFFFFFF;
    wxSize m_sizeCanvas{984, 1346};
    float m_fScale = 1.0f;
    std::string m_strRestoreKey;
    IconFormatList m_iconFormats;
};
