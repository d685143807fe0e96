// The drawing view's clipboard commands: copy, cut and paste of drawing objects through the private
// format (see ClipboardObjects.h).
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include "editor/model/Canvas.h"
#include "editor/model/DrawObj.h"
#include "editor/view/ClipboardObjects.h"
#include <cmath>

#include <wx/utils.h>

#include "editor/shapes/text/DrawText.h"
#include "editor/shapes/text/TextMeasure.h"
#include "editor/view/DrawView.h"
#include "editor/view/DrawWindow.h"
#include "editor/view/TextTool.h"
#include "platform/TextCodec.h"
#include "editor/view/ViewCommands.h"

namespace {

const wxDataFormat& PrivateFormat() {
    static const wxDataFormat format(ClipboardObjects::kFormatName);
    return format;
}

// The data this instance puts on the clipboard. While the clipboard holds it, this instance owns the
// clipboard and pastes its bytes directly: asking the toolkit for data this process itself serves
// would wait for an answer only this same thread can give.
class OwnedClipboardData : public wxCustomDataObject {
public:
    explicit OwnedClipboardData(const std::vector<uint8_t>& bytes) : wxCustomDataObject(PrivateFormat()), m_bytes(bytes) {
        SetData(bytes.size(), bytes.data());
        s_current = this;
    }
    // The clipboard lets go of the data when other data takes its place: the copies it names go too.
    ~OwnedClipboardData() override {
        if (s_current == this) s_current = nullptr;
        ClipboardObjects::Release(m_bytes);
    }
    static const OwnedClipboardData* Current() { return s_current; }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
    static inline OwnedClipboardData* s_current = nullptr;
};

}  // namespace

void CDrawView::OnEditCopy() {
    CCanvas* layer = GetCurrentLayer();
    if (!layer) return;
    const std::vector<uint8_t> bytes = ClipboardObjects::Write(layer->m_lstSelection, layer);
    auto* data = new OwnedClipboardData(bytes);
    if (!wxTheClipboard->Open()) {
        delete data;
        return;
    }
    wxTheClipboard->SetData(data);  // the clipboard owns it now
    wxTheClipboard->Close();
}

void CDrawView::OnEditCut() {
    OnEditCopy();
    OnEditClear();
}

void CDrawView::OnEditPaste() {
    // Text goes into an open text edit.
    if (CDrawTextTool* text = GetTextTool(); text && text->IsEditing()) {
        std::u16string pasted;
        if (wxTheClipboard->Open()) {
            if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT)) {
                wxTextDataObject data;
                if (wxTheClipboard->GetData(data)) pasted = TextCodec::Utf8ToUtf16(data.GetText().utf8_string());
            }
            wxTheClipboard->Close();
        }
        if (!pasted.empty() && text->PasteText(pasted)) return;
    }
    std::vector<uint8_t> bytes;
    if (const OwnedClipboardData* own = OwnedClipboardData::Current()) {
        PasteObjects(own->Bytes());
        return;
    }
    bool objects = false;
    std::u16string text;
    if (wxTheClipboard->Open()) {
        if (wxTheClipboard->IsSupported(PrivateFormat())) {
            objects = true;
            wxCustomDataObject data(PrivateFormat());
            if (wxTheClipboard->GetData(data)) {
                const auto* p = static_cast<const uint8_t*>(data.GetData());
                bytes.assign(p, p + data.GetSize());
            }
        } else if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT)) {
            wxTextDataObject data;
            if (wxTheClipboard->GetData(data)) text = TextCodec::Utf8ToUtf16(data.GetText().utf8_string());
        }
        wxTheClipboard->Close();
    }
    if (objects || text.empty()) {
        PasteObjects(bytes);
        return;
    }
    // Plain text becomes a text box at the mouse pointer.
    CPoint client(0, 0);
    if (m_pWindow) {
        const wxPoint p = m_pWindow->ScreenToClient(wxGetMousePosition());
        client = CPoint(p.x, p.y);
    }
    ClientToDoc(client);
    PasteTextObject(text, Gdiplus::PointF(float(client.x), float(client.y)));
}

size_t CDrawView::FiguresOfPaste() const {
    // Only data this instance holds is known without asking the toolkit (whose answer would come
    // through the event loop); the private data of another instance pastes nothing anyway.
    const OwnedClipboardData* own = OwnedClipboardData::Current();
    if (!own || !GetCurrentLayer())
        return 0;
    const CObjList copies = ClipboardObjects::Resolve(own->Bytes());
    return copies.empty() ? 0 : ClipboardObjects::FigureCount(copies.front());
}

Gdiplus::RectF CDrawView::GetTextLinesRect(const std::vector<std::u16string>& lines, Gdiplus::PointF at) const {
    const CCanvas* layer = GetCurrentLayer();
    TextMeasure::Font font;
    if (layer) {
        font.face = layer->m_text->GetFontName();
        font.points = layer->m_text->GetTextFontSize();
    }
    Gdiplus::RectF box(0, 0, 0, 0);
    for (size_t i = 0; i < lines.size(); ++i) {
        const Gdiplus::SizeF s = TextMeasure::Measure(lines[i].empty() ? u"Q" : lines[i], font);
        const Gdiplus::RectF r(std::trunc(at.X - 0.5f * s.Width), std::trunc(at.Y - 0.5f * s.Height + s.Height * float(i)),
                               s.Width, s.Height);
        if (i == 0) box = r;
        else Gdiplus::RectF::Union(box, box, r);
    }
    return box;
}

bool CDrawView::PasteTextObject(const std::u16string& text, Gdiplus::PointF at) {
    CCanvas* layer = GetCurrentLayer();
    if (!layer || text.empty()) return false;
    std::vector<std::u16string> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
        if (text[i] == u'\n') lines.emplace_back();
        else if (text[i] != u'\0') lines.back() += text[i];
    }
    auto box = std::make_unique<CDrawText>(layer);
    box->SetBoundRect(GetTextLinesRect(lines, at));
    for (size_t i = 0; i < lines.size(); ++i)
        if (i + 1 < lines.size() || !lines[i].empty()) box->AddLine(lines[i]);
    box->SetTextFontSize(layer->m_text->GetTextFontSize());
    box->RecalcLayout();
    layer->ClearSelection();
    layer->AddObjects(CObjList{box.release()}, "粘贴文本");
    layer->m_bModified = 1;
    SetModified();
    InvalidateAll(true);
    UpdatePropertyBar();
    return true;
}

bool CDrawView::DropText(const std::u16string& text, CPoint client) {
    if (CDrawTextTool* tool = GetTextTool(); tool && tool->IsEditing()) return tool->PasteText(text);
    ClientToDoc(client);
    return PasteTextObject(text, Gdiplus::PointF(float(client.x), float(client.y)));
}

bool CDrawView::PasteObjects(const std::vector<uint8_t>& bytes) {
    CCanvas* layer = GetCurrentLayer();
    if (!layer) return false;
    const CObjList copies = ClipboardObjects::Resolve(bytes);
    if (copies.empty()) return false;
    CViewHint hint(CViewHint::kSelection);
    OnUpdate(nullptr, &hint);
    layer->ClearSelection();
    layer->m_lstSelection.clear();
    const CObjList clones = ClipboardObjects::MakePasteClones(copies.front(), layer);
    if (clones.empty()) return false;
    layer->AddObjects(clones, "添加拷贝");
    layer->m_lstSelection.clear();
    layer->AddToSelection(clones);
    for (CDrawObj* clone : clones) InvalObj(clone);
    InvalSelection();  // the new selection's frame and handles
    SetModified();
    UpdatePropertyBar();
    return true;
}

void CDrawView::OnClipboardCommand(wxCommandEvent& event) {
    switch (event.GetId()) {
        case ViewCmd::kEditCopy: OnEditCopy(); break;
        case ViewCmd::kEditCut: OnEditCut(); break;
        case ViewCmd::kEditPaste: OnEditPaste(); break;
        default: event.Skip(); break;
    }
}

void CDrawView::OnUpdateClipboardCommand(wxUpdateUIEvent& event) {
    // Paste is always offered; clipboard data that names nothing pastes nothing.
    const CCanvas* layer = GetCurrentLayer();
    event.Enable(event.GetId() == ViewCmd::kEditPaste || (layer && !layer->m_lstSelection.empty()));
}
