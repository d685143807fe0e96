// The drawing view's clipboard commands: copy, cut and paste of drawing objects through the private
// format (see ClipboardObjects.h).
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include "editor/model/Canvas.h"
#include "editor/model/DrawObj.h"
#include "editor/view/ClipboardObjects.h"
#include "editor/view/DrawView.h"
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
    ~OwnedClipboardData() override {
        if (s_current == this) s_current = nullptr;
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
    if (wxTheClipboard->Open()) {
        if (wxTheClipboard->IsSupported(PrivateFormat())) {
            wxCustomDataObject data(PrivateFormat());
            if (wxTheClipboard->GetData(data)) {
                const auto* p = static_cast<const uint8_t*>(data.GetData());
                bytes.assign(p, p + data.GetSize());
            }
        }
        wxTheClipboard->Close();
    }
    PasteObjects(bytes);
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
    for (CDrawObj* clone : clones) {
        layer->AddToSelection(clone);
        InvalObj(clone);
    }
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
