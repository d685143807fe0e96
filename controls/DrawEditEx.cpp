/*
 * Runs a rich-text editor over a Document, with or without a wxRichTextCtrl showing it. While a
 * window exists it is the authority: operations begin with Pull, which rebuilds m_doc and the
 * selection from the window, and changes go out through ApplyChar or ApplyPara, or wholesale
 * through Push. Without a window Pull and Push return at once and m_doc and m_selStart/m_selEnd
 * are the state itself. The conversion helpers translate between twips, masks and effects on one
 * side and wx attributes on the other. RTF and plain text enter by StreamIn and leave by
 * StreamOut, in chunks through a callback.
 */
#include "controls/DrawEditEx.h"

#include <algorithm>
#include <cstring>

#include <wx/colordlg.h>
#include <wx/fontdlg.h>
#include <wx/richtext/richtextctrl.h>

#include "platform/RichTextRender.h"
#include "platform/Rtf.h"
#include "platform/TextCodec.h"

using namespace RichText;

// ---- the editing window ----------------------------------------------------------------------

class CDrawEditEx::Window : public wxRichTextCtrl {
public:
    // The new window starts out empty; Create fills it with Push once m_window is set, because
    // Push works through that pointer.
    Window(CDrawEditEx* owner, wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
        : wxRichTextCtrl(parent, id, wxEmptyString, pos, size, style | wxRE_MULTILINE | wxBORDER_SIMPLE),
          m_owner(owner) {
        SetContextMenu(nullptr);  // right button: default handling only, no menu
        // An empty handler that does not call Skip ends the event here, so it does not travel on
        // to the parent window either.
        Bind(wxEVT_CONTEXT_MENU, [](wxContextMenuEvent&) {});
        // Handlers added with Bind run before the event tables of wxRichTextCtrl, so OnKeyDown can
        // withhold a key from the editor by not calling Skip.
        Bind(wxEVT_KEY_DOWN, &Window::OnKeyDown, this);
        Bind(wxEVT_KILL_FOCUS, &Window::OnKillFocus, this);
        Bind(wxEVT_MENU, &Window::OnCommand, this, CDrawEditEx::ID_UNDO, CDrawEditEx::ID_SELECT_FONT);
    }
    // This body runs before the wxRichTextCtrl part is torn down, so the owner can still read text
    // and selection through WindowGone. After Orphan there is no owner left to tell.
    ~Window() override {
        if (m_owner) m_owner->WindowGone();
    }
    // Cuts the link to an owner that is being destroyed, so that no later event or the destructor
    // calls back into it.
    void Orphan() { m_owner = nullptr; }

private:
    // Enter and Escape never reach the text, whether or not anybody is told.
    void OnKeyDown(wxKeyEvent& event) {
        int key = event.GetKeyCode();
        if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
            // Enter is reported with the same message as losing the focus, so the receiver cannot
            // tell the two apart.
            if (m_owner) m_owner->SendRegisteredMessage(WM_DRAWEDIT_KILL_FOCUS);
            return;
        }
        if (key == WXK_ESCAPE) {
            if (m_owner) m_owner->SendRegisteredMessage(WM_DRAWEDIT_VK_ESCAPE);
            return;
        }
        // Skip passes every other key on to the editor's own handling; without it nothing could be
        // typed.
        event.Skip();
    }
    void OnKillFocus(wxFocusEvent& event) {
        if (m_owner) m_owner->SendRegisteredMessage(WM_DRAWEDIT_KILL_FOCUS);
        // The base class must still see the event to do its own focus handling, hence Skip.
        event.Skip();
    }
    void OnCommand(wxCommandEvent& event) {
        if (m_owner) m_owner->HandleCommand(event.GetId());
    }

    // Not owned; null once Orphan was called, so each use tests it first.
    CDrawEditEx* m_owner;
};

// ---- conversions between the document's formats and the window's attributes ------------------

namespace {

// Turns a vertical tab, the document's line break within a paragraph, into the control's line
// break character. One character replaces one character, so positions in the document and in the
// window stay equal.
wxString ToWx(const std::string& utf8) {
    std::string s;
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = DecodeUtf8(utf8, i);
        AppendUtf8(s, cp == '\v' ? static_cast<uint32_t>(wxRichTextLineBreakChar) : cp);
    }
    return wxString::FromUTF8(s.data(), s.size());
}

// The reverse of ToWx: the control's line break character becomes a vertical tab again and
// everything else is copied as UTF-8.
std::string FromWx(const wxString& text) {
    std::string s;
    for (wxUniChar c : text) {
        uint32_t cp = c.GetValue();
        AppendUtf8(s, cp == static_cast<uint32_t>(wxRichTextLineBreakChar) ? '\v' : cp);
    }
    return s;
}

// Indents: the window keeps tenths of a millimetre, the document twips.
int TwipsToTenthsMm(int twips) { return static_cast<int>(std::lround(twips * 254.0 / 1440.0)); }
// An inch is 1440 twips or 254 tenths of a millimetre, so 720 twips become 127 tenths and return
// as 720. Small values do not survive the trip: 4 twips round to 1 tenth, which reads back as 6
// twips.
int TenthsMmToTwips(int tenths) { return static_cast<int>(std::lround(tenths * 1440.0 / 254.0)); }

// Builds an attribute holding just the properties named in mask; what is not set here stays
// untouched when the result is applied over existing text.
wxRichTextAttr CharToWx(const CharFormat& f, uint32_t mask) {
    wxRichTextAttr a;
    if ((mask & CFM_FACE) && !f.szFaceName.empty()) a.SetFontFaceName(ToWx(f.szFaceName));
    // Rounds to whole points and keeps at least 1: a height of 190 twips gives (190 + 10) / 20 =
    // 10 points, which CharFromWx later reads back as 200 twips.
    if (mask & CFM_SIZE) a.SetFontPointSize(std::max(1, (f.yHeight + kTwipsPerPoint / 2) / kTwipsPerPoint));
    if (mask & CFM_BOLD) a.SetFontWeight((f.dwEffects & CFE_BOLD) ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
    if (mask & CFM_ITALIC) a.SetFontStyle((f.dwEffects & CFE_ITALIC) ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL);
    if (mask & CFM_UNDERLINE) a.SetFontUnderlined((f.dwEffects & CFE_UNDERLINE) != 0);
    // In wx the flags say which effects are specified and the effects say which of those are on. A
    // bit in flags without its bit in effects therefore switches that effect off.
    int flags = 0, effects = 0;
    if (mask & CFM_STRIKEOUT) {
        flags |= wxTEXT_ATTR_EFFECT_STRIKETHROUGH;
        if (f.dwEffects & CFE_STRIKEOUT) effects |= wxTEXT_ATTR_EFFECT_STRIKETHROUGH;
    }
    if (mask & CFM_SUBSCRIPT) {
        // Both script positions are specified together, so whichever one the format does not carry
        // is switched off in the window.
        flags |= wxTEXT_ATTR_EFFECT_SUBSCRIPT | wxTEXT_ATTR_EFFECT_SUPERSCRIPT;
        if (f.dwEffects & CFE_SUBSCRIPT) effects |= wxTEXT_ATTR_EFFECT_SUBSCRIPT;
        if (f.dwEffects & CFE_SUPERSCRIPT) effects |= wxTEXT_ATTR_EFFECT_SUPERSCRIPT;
    }
    if (flags) {
        a.SetTextEffectFlags(flags);
        a.SetTextEffects(effects);
    }
    // An automatic colour leaves the colour unset, since the attribute has no value for it. Taking
    // an existing colour away needs the separate removal step in ApplyChar.
    if ((mask & CFM_COLOR) && !(f.dwEffects & CFE_AUTOCOLOR)) {
        uint32_t c = f.crTextColor;
        a.SetTextColour(wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
    }
    return a;
}

// Expects attributes already merged with those of the paragraph, as Pull passes them. A missing
// face or size keeps the CharFormat default, while a missing effect counts as off.
CharFormat CharFromWx(const wxRichTextAttr& a, const std::map<std::string, uint8_t>& charsets) {
    CharFormat f;
    if (a.HasFontFaceName()) f.szFaceName = FromWx(a.GetFontFaceName());
    // The window's attributes carry no character set, so it is looked up by face name among those
    // recorded by Push and ApplyChar.
    auto cs = charsets.find(f.szFaceName);
    f.bCharSet = cs != charsets.end() ? cs->second : static_cast<uint8_t>(DEFAULT_CHARSET);
    if (a.HasFontPointSize()) f.yHeight = a.GetFontSize() * kTwipsPerPoint;
    f.dwEffects = 0;
    if (a.HasFontWeight() && a.GetFontWeight() >= wxFONTWEIGHT_BOLD) f.dwEffects |= CFE_BOLD;
    if (a.HasFontItalic() && a.GetFontStyle() == wxFONTSTYLE_ITALIC) f.dwEffects |= CFE_ITALIC;
    if (a.HasFontUnderlined() && a.GetFontUnderlined()) f.dwEffects |= CFE_UNDERLINE;
    if (a.HasTextEffects()) {
        // Effect bits count only where their flag is set too; the others are unspecified.
        int e = a.GetTextEffects() & a.GetTextEffectFlags();
        if (e & wxTEXT_ATTR_EFFECT_STRIKETHROUGH) f.dwEffects |= CFE_STRIKEOUT;
        if (e & wxTEXT_ATTR_EFFECT_SUBSCRIPT) f.dwEffects |= CFE_SUBSCRIPT;
        if (e & wxTEXT_ATTR_EFFECT_SUPERSCRIPT) f.dwEffects |= CFE_SUPERSCRIPT;
    }
    if (a.HasTextColour() && a.GetTextColour().IsOk()) {
        const wxColour& c = a.GetTextColour();
        f.crTextColor = uint32_t(c.Red()) | (uint32_t(c.Green()) << 8) | (uint32_t(c.Blue()) << 16);
    } else {
        f.dwEffects |= CFE_AUTOCOLOR;
    }
    return f.Normalised();
}

// Converts the paragraph properties named in mask, with unknown alignments falling back to left.
wxRichTextAttr ParaToWx(const ParaFormat& p, uint32_t mask) {
    wxRichTextAttr a;
    if (mask & PFM_ALIGNMENT) {
        switch (p.wAlignment) {
        case PFA_CENTER: a.SetAlignment(wxTEXT_ALIGNMENT_CENTRE); break;
        case PFA_RIGHT: a.SetAlignment(wxTEXT_ALIGNMENT_RIGHT); break;
        case PFA_JUSTIFY: a.SetAlignment(wxTEXT_ALIGNMENT_JUSTIFIED); break;
        default: a.SetAlignment(wxTEXT_ALIGNMENT_LEFT); break;
        }
    }
    // wx sets both indents in one call, so either mask bit writes both values. A caller that sets
    // one of the bits must have a valid number in the other field as well.
    if (mask & (PFM_STARTINDENT | PFM_OFFSET))
        a.SetLeftIndent(TwipsToTenthsMm(p.dxStartIndent), TwipsToTenthsMm(p.dxOffset));
    if (mask & PFM_RIGHTINDENT) a.SetRightIndent(TwipsToTenthsMm(p.dxRightIndent));
    // Just two states reach the window: a standard bullet for PFN_BULLET and no bullet for any
    // other numbering.
    if (mask & PFM_NUMBERING)
        a.SetBulletStyle(p.wNumbering == PFN_BULLET ? int(wxTEXT_ATTR_BULLET_STYLE_STANDARD) : int(wxTEXT_ATTR_BULLET_STYLE_NONE));
    return a;
}

// Reads a paragraph's attributes back; any bullet style other than none becomes PFN_BULLET, and
// absent properties keep the ParaFormat defaults.
ParaFormat ParaFromWx(const wxRichTextAttr& a) {
    ParaFormat p;
    if (a.HasAlignment()) {
        switch (a.GetAlignment()) {
        case wxTEXT_ALIGNMENT_CENTRE: p.wAlignment = PFA_CENTER; break;
        case wxTEXT_ALIGNMENT_RIGHT: p.wAlignment = PFA_RIGHT; break;
        case wxTEXT_ALIGNMENT_JUSTIFIED: p.wAlignment = PFA_JUSTIFY; break;
        default: p.wAlignment = PFA_LEFT; break;
        }
    }
    if (a.HasLeftIndent()) {
        p.dxStartIndent = TenthsMmToTwips(a.GetLeftIndent());
        p.dxOffset = TenthsMmToTwips(a.GetLeftSubIndent());
    }
    if (a.HasRightIndent()) p.dxRightIndent = TenthsMmToTwips(a.GetRightIndent());
    if (a.HasBulletStyle() && a.GetBulletStyle() != wxTEXT_ATTR_BULLET_STYLE_NONE) p.wNumbering = PFN_BULLET;
    return p.Normalised();
}

// A face name cut to at most 31 bytes of its 8-bit form, on a character boundary.
std::string CutFaceName(const std::string& name) {
    std::string out;
    size_t bytes = 0;
    for (size_t i = 0; i < name.size();) {
        // DecodeUtf8 moves i past the character, so at remembers where it began and the original
        // bytes can be copied whole.
        size_t at = i;
        uint32_t cp = DecodeUtf8(name, i);
        if (cp == 0) break;
        std::string ch = name.substr(at, i - at);
        // The limit applies to the GBK length, not the UTF-8 length. Fifteen two-byte characters
        // use 30 bytes; a sixteenth would make 32, so the name ends after fifteen.
        size_t n = cp < 0x80 ? 1 : TextCodec::Utf8ToGbk(ch).size();
        if (bytes + n > 31) break;
        bytes += n;
        out += ch;
    }
    return out;
}

}  // namespace

// ---- construction and window -----------------------------------------------------------------

CDrawEditEx::CDrawEditEx() = default;

// Orphan has to come before Destroy: the window's destructor may run later, when this object no
// longer exists, and would otherwise call WindowGone on it.
CDrawEditEx::~CDrawEditEx() {
    if (m_window) {
        auto* w = static_cast<Window*>(m_window);
        w->Orphan();
        w->Destroy();
    }
}

// Fails without a parent or when a window already exists. After the window has been destroyed,
// WindowGone has cleared m_window and Create can be called again with the kept content.
bool CDrawEditEx::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style) {
    if (m_window || !parent) return false;
    m_window = new Window(this, parent, id, pos, size, style);
    Push();
    return true;
}

// Delivers at most one notification in the object's lifetime. The flag is set before the target is
// checked, so an attempt with no target uses it up too, and before the event is sent, so a focus
// loss caused by the handler does not send a second one.
void CDrawEditEx::SendRegisteredMessage(const wxEventType& type) {
    bool already = m_bNotified;
    m_bNotified = true;
    wxWindow* target = m_notifyWnd.get();
    if (!target || already) return;
    wxCommandEvent event(type, m_window ? m_window->GetId() : wxID_ANY);
    event.SetEventObject(m_window);
    target->GetEventHandler()->ProcessEvent(event);
}

// ---- window <-> document -----------------------------------------------------------------------

void CDrawEditEx::Pull() {
    if (!m_window) return;
    Document doc;
    auto& paras = doc.Paragraphs();
    // The paragraph list is built from nothing, so whatever a new Document starts with must go
    // first.
    paras.clear();
    for (wxRichTextObjectList::compatibility_iterator node = m_window->GetBuffer().GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        auto* para = wxDynamicCast(node->GetData(), wxRichTextParagraph);
        if (!para) continue;
        Paragraph p;
        const wxRichTextAttr& pa = para->GetAttributes();
        p.format = ParaFromWx(pa);
        // The paragraph's own character attributes stand for the format of its end mark; Push
        // writes markFormat to the same place.
        p.markFormat = CharFromWx(pa, m_faceCharsets);
        for (wxRichTextObjectList::compatibility_iterator c = para->GetChildren().GetFirst(); c; c = c->GetNext()) {
            wxRichTextObject* obj = c->GetData();
            // A run stores just its differences from the paragraph, so its full look is the
            // paragraph's attributes overlaid with its own.
            wxRichTextAttr a = pa;
            a.Apply(obj->GetAttributes());
            std::string text;
            if (auto* plain = wxDynamicCast(obj, wxRichTextPlainText)) text = FromWx(plain->GetText());
            else AppendUtf8(text, 0xFFFC);  // a picture or other object: one position, no text of its own
            p.runs.push_back({CharFromWx(a, m_faceCharsets), text});
        }
        paras.push_back(std::move(p));
    }
    doc.Normalise();
    m_doc = std::move(doc);
    long from = 0, to = 0;
    m_window->GetSelection(&from, &to);
    // Without a selection both ends collapse to the caret, so an empty selection still tells where
    // typing or a word lookup happens.
    if (from < 0 || to < 0 || from == to) from = to = m_window->GetInsertionPoint();
    m_selStart = from;
    m_selEnd = to;
}

// Rewrites the window in two passes, text first and paragraph formats second, and leaves the caret
// at 0. Its undo history is lost.
void CDrawEditEx::Push() {
    if (!m_window) return;
    for (const Paragraph& p : m_doc.Paragraphs()) {
        // Character sets are recorded by face before the text goes in, so that a later Pull can
        // restore them. With one face under two character sets the last one met wins.
        for (const TextRun& r : p.runs) m_faceCharsets[r.format.szFaceName] = r.format.bCharSet;
        m_faceCharsets[p.markFormat.szFaceName] = p.markFormat.bCharSet;
    }
    m_window->Freeze();
    m_window->BeginSuppressUndo();
    m_window->Clear();
    std::vector<long> starts;
    const auto& paras = m_doc.Paragraphs();
    for (size_t i = 0; i < paras.size(); ++i) {
        if (i) m_window->Newline();
        // Start positions are taken from the window as it fills up. For "abc" followed by "de"
        // they are 0 and 4, the paragraph end taking position 3.
        starts.push_back(m_window->GetInsertionPoint());
        for (const TextRun& r : paras[i].runs) {
            m_window->BeginStyle(CharToWx(r.format, CFM_ALL));
            m_window->WriteText(ToWx(r.text));
            m_window->EndStyle();
        }
    }
    // Paragraph formats wait until all text is in and the recorded positions are final.
    for (size_t i = 0; i < paras.size(); ++i) {
        wxRichTextAttr a = CharToWx(paras[i].markFormat, CFM_ALL);
        a.Apply(ParaToWx(paras[i].format, PFM_ALL));
        long start = starts[i];
        // wxRichTextRange includes its last position, so adding the full length also covers the
        // paragraph's end, and an empty paragraph still gets a range of one position.
        long end = start + static_cast<long>(paras[i].Length());
        m_window->SetStyleEx(wxRichTextRange(start, end), a,
                             wxRICHTEXT_SETSTYLE_PARAGRAPHS_ONLY | wxRICHTEXT_SETSTYLE_RESET);
    }
    m_window->EndSuppressUndo();
    // Dropping the command history keeps Undo from reaching back past the content just loaded.
    m_window->GetCommandProcessor()->ClearCommands();
    m_window->SetInsertionPoint(0);
    m_window->Thaw();
}

void CDrawEditEx::ApplyChar(long start, long end, const CharFormat& format) {
    // Brings m_doc up to date before changing it. This also rereads m_selStart and m_selEnd, which
    // is harmless to callers passing them because start and end are copies.
    Pull();
    m_doc.SetCharFormat(start, end, format);
    if (!m_window) return;
    uint32_t mask = format.dwMask & CFM_ALL;
    // With nothing selected there is no text to restyle, so the format is merged into the style
    // used for the next typing.
    if (start == end) {
        wxRichTextAttr current = m_window->GetDefaultStyleEx();
        current.Apply(CharToWx(format, mask));
        m_window->SetAndShowDefaultStyle(current);
        return;
    }
    // Converts the half-open range to wx's inclusive one: [3, 7) becomes 3 to 6.
    wxRichTextRange range(start, end - 1);
    m_window->SetStyleEx(range, CharToWx(format, mask),
                         wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_OPTIMIZE | wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
    // CharToWx leaves an automatic colour out, so the old colour must be removed here. The black
    // is a placeholder: removal goes by which attributes are present.
    if ((mask & CFM_COLOR) && (format.dwEffects & CFE_AUTOCOLOR)) {
        wxRichTextAttr colour;
        colour.SetTextColour(*wxBLACK);
        m_window->SetStyleEx(range, colour, wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_REMOVE |
                                                wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
    }
    // emplace keeps a character set already known for the face, unlike the assignment in Push.
    if ((mask & CFM_FACE) && !format.szFaceName.empty()) m_faceCharsets.emplace(format.szFaceName, format.bCharSet);
}

void CDrawEditEx::ApplyPara(long start, long end, const ParaFormat& format) {
    Pull();
    m_doc.SetParaFormat(start, end, format);
    if (!m_window) return;
    // An empty selection at 5 would give the range 5 to 4; max makes it 5 to 5, so the caret's
    // paragraph is still formatted.
    long last = std::max(start, end - 1);
    m_window->SetStyleEx(wxRichTextRange(start, last), ParaToWx(format, format.dwMask & PFM_ALL),
                         wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_PARAGRAPHS_ONLY);
}

// ---- RTF transfer ------------------------------------------------------------------------------

uint32_t CDrawEditEx::CBStreamIn(uintptr_t dwCookie, uint8_t* pbBuff, int32_t cb, int32_t* pcb) {
    auto* rest = reinterpret_cast<std::string*>(dwCookie);
    // A negative cb counts as 0. Of a 10000-byte string the calls hand out 4096, 4096 and 1808
    // bytes and then 0, which ends the loop in StreamIn.
    size_t n = std::min(rest->size(), static_cast<size_t>(std::max(cb, 0)));
    if (n) std::memcpy(pbBuff, rest->data(), n);
    rest->erase(0, n);
    *pcb = static_cast<int32_t>(n);
    return 0;
}

uint32_t CDrawEditEx::CBStreamOut(uintptr_t dwCookie, uint8_t* pbBuff, int32_t cb, int32_t* pcb) {
    auto* out = reinterpret_cast<std::string*>(dwCookie);
    if (cb > 0) out->append(reinterpret_cast<const char*>(pbBuff), static_cast<size_t>(cb));
    *pcb = cb;
    return 0;
}

long CDrawEditEx::StreamIn(uint32_t format, EDITSTREAM& es) {
    es.dwError = 0;
    std::string data;
    // Everything is collected before parsing, so a callback error returns while the content is
    // still untouched.
    if (es.pfnCallback) {
        uint8_t buffer[kStreamBufferSize];
        for (;;) {
            int32_t got = 0;
            uint32_t r = es.pfnCallback(es.dwCookie, buffer, kStreamBufferSize, &got);
            if (r) {
                es.dwError = r;
                return 0;
            }
            if (got <= 0) break;
            // The reported count is capped at the buffer size, so a callback claiming more cannot
            // cause a read past its end.
            data.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(std::min(got, kStreamBufferSize)));
        }
    }
    Document doc;
    m_lastError.clear();
    // Both conditions are needed: with SF_TEXT even RTF source is inserted literally, and with
    // SF_RTF data that does not look like RTF is taken as plain text.
    if ((format & SF_RTF) && LooksLikeRtf(data)) {
        RtfReadResult r = ReadRtf(data);
        if (!r.ok) {
            m_lastError = r.error;
            es.dwError = 1;
            return 0;
        }
        doc = std::move(r.document);
    } else if (!data.empty()) {
        // Bytes that are not valid UTF-8 are taken to be GBK and converted.
        doc = Document::FromPlainText(TextCodec::IsValidUtf8(data) ? data : TextCodec::GbkToUtf8(data));
    }
    SetDocument(doc);
    // Counted on m_doc after SetDocument has normalised it, in characters and not in bytes of the
    // stream.
    return static_cast<long>(m_doc.Length());
}

long CDrawEditEx::StreamOut(uint32_t format, EDITSTREAM& es) {
    es.dwError = 0;
    const Document& doc = GetDocument();
    std::string data;
    if (format & SF_RTF) {
        data = WriteRtf(doc);
    } else {
        // Paragraph ends leave as CR LF, so "a\nb" is sent as four bytes and the returned count
        // can exceed the text length.
        for (char c : doc.PlainText()) {
            if (c == '\n') data += "\r\n";
            else data.push_back(c);
        }
    }
    if (!es.pfnCallback) return 0;
    size_t pos = 0;
    uint8_t buffer[kStreamBufferSize];
    // Advances by what the callback took, not by what was offered: if it takes 1000 of 4096 bytes,
    // the next chunk begins at byte 1000. Taking nothing ends the transfer without an error.
    while (pos < data.size()) {
        auto n = static_cast<int32_t>(std::min<size_t>(kStreamBufferSize, data.size() - pos));
        std::memcpy(buffer, data.data() + pos, static_cast<size_t>(n));
        int32_t taken = 0;
        uint32_t r = es.pfnCallback(es.dwCookie, buffer, n, &taken);
        if (r) {
            es.dwError = r;
            break;
        }
        if (taken <= 0) break;
        pos += static_cast<size_t>(std::min(taken, n));
    }
    return static_cast<long>(pos);
}

// Takes the string by value because CBStreamIn erases it while reading. The stream structure is
// local, so a failed read shows up through GetLastStreamError.
void CDrawEditEx::SetRTF(std::string rtf) {
    EDITSTREAM es;
    es.dwCookie = reinterpret_cast<uintptr_t>(&rtf);
    es.pfnCallback = &CDrawEditEx::CBStreamIn;
    StreamIn(SF_RTF, es);
}

std::string CDrawEditEx::GetRTF() {
    std::string rtf;
    EDITSTREAM es;
    es.dwCookie = reinterpret_cast<uintptr_t>(&rtf);
    es.pfnCallback = &CDrawEditEx::CBStreamOut;
    StreamOut(SF_RTF, es);
    return rtf;
}

// ---- content and selection ---------------------------------------------------------------------

const Document& CDrawEditEx::GetDocument() {
    // The returned reference is to m_doc itself, so a later Pull or SetDocument changes what the
    // caller sees through it.
    Pull();
    return m_doc;
}

// Replaces the content and resets the selection before Push, which leaves the window's caret at 0
// to match.
void CDrawEditEx::SetDocument(const Document& doc) {
    m_doc = doc;
    m_doc.Normalise();
    m_selStart = m_selEnd = 0;
    Push();
}

std::string CDrawEditEx::GetText() { return GetDocument().PlainText(); }

long CDrawEditEx::GetTextLength() { return static_cast<long>(GetDocument().Length()); }

// Accepts ends in either order and clamps them to the text. In a text of 10, (0, -1) selects 0 to
// 10, (-1, 4) puts the caret at 4 and (8, 3) becomes 3 to 8.
void CDrawEditEx::SetSel(long start, long end) {
    long len = GetTextLength();
    if (end < 0 || end > len) end = len;
    if (start < 0) start = end;
    start = std::min(start, len);
    m_selStart = std::min(start, end);
    m_selEnd = std::max(start, end);
    if (m_window) {
        if (m_selStart == m_selEnd) {
            m_window->SelectNone();
            m_window->SetInsertionPoint(m_selStart);
        } else {
            m_window->SetSelection(m_selStart, m_selEnd);
        }
    }
}

void CDrawEditEx::GetSel(long& start, long& end) {
    Pull();
    start = m_selStart;
    end = m_selEnd;
}

// ---- character formatting ----------------------------------------------------------------------

CharFormat CDrawEditEx::GetCharFormat(uint32_t mask) {
    Pull();
    CharFormat f = m_doc.GetCharFormat(m_selStart, m_selEnd);
    // Narrows dwMask to the requested properties; the values and effects themselves come back
    // unfiltered.
    f.dwMask &= mask;
    return f;
}

// Toggles the effect when the document reports the property for the selection, and otherwise turns
// it on.
void CDrawEditEx::SetCharStyle(uint32_t mask, uint32_t effect, int, int) {
    CharFormat f = GetCharFormat(mask);
    if (f.dwMask & mask) f.dwEffects ^= effect;
    else f.dwEffects |= effect;
    // GetCharFormat may have dropped the property from dwMask, so it is put back or ApplyChar
    // would change nothing.
    f.dwMask = mask;
    ApplyChar(m_selStart, m_selEnd, f);
}

bool CDrawEditEx::HasEffect(uint32_t effect) {
    return (GetCharFormat(CFM_SIZE | CFM_COLOR | CFM_FACE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE).dwEffects & effect) != 0;
}

// Starts from the current format, so the selection's character set goes along with the new name,
// while the mask limits the change to the face.
void CDrawEditEx::SetFontName(std::string name) {
    CharFormat f = GetCharFormat(CFM_ALL);
    f.szFaceName = CutFaceName(name);
    f.dwMask = CFM_FACE;
    ApplyChar(m_selStart, m_selEnd, f);
}

void CDrawEditEx::SetFontSize(int points) {
    CharFormat f;
    f.yHeight = points * kTwipsPerPoint;
    f.dwMask = CFM_SIZE;
    ApplyChar(m_selStart, m_selEnd, f);
}

std::string CDrawEditEx::GetSelectionFontName() { return GetCharFormat(CFM_FACE).szFaceName; }

// Whole points, rounded down: 190 twips read as 9.
int CDrawEditEx::GetSelectionFontSize() { return GetCharFormat(CFM_SIZE).yHeight / kTwipsPerPoint; }

void CDrawEditEx::SelectColor() {
    CharFormat f = GetCharFormat(CFM_COLOR);
    wxColourData data;
    data.SetColour(*wxBLACK);
    wxColourDialog dialog(m_window, &data);
    if (dialog.ShowModal() != wxID_OK) return;
    const wxColour& c = dialog.GetColourData().GetColour();
    f.crTextColor = uint32_t(c.Red()) | (uint32_t(c.Green()) << 8) | (uint32_t(c.Blue()) << 16);
    // The automatic flag must go, because CharToWx ignores crTextColor while it is set.
    f.dwEffects &= ~CFE_AUTOCOLOR;
    f.dwMask = CFM_COLOR;
    ApplyChar(m_selStart, m_selEnd, f);
}

void CDrawEditEx::GetCharFormatEx(CharFormat& format, uint32_t mask) {
    format.dwMask |= mask;
    format = GetCharFormat(format.dwMask);
}

// With a caret inside a word the format goes on twice: to the word, then to the empty selection,
// so that typing continues in the same style.
void CDrawEditEx::SetCharFormatEx(CharFormat& format, uint32_t mask) {
    format.dwMask |= mask;
    Pull();
    if (m_selStart == m_selEnd) {
        long ws = 0, we = 0;
        m_doc.WordAt(m_selStart, &ws, &we);
        if (we > ws) ApplyChar(ws, we, format);
    }
    ApplyChar(m_selStart, m_selEnd, format);
}

// Toggles an effect like SetCharStyle, but through SetCharFormatEx, so an empty selection affects
// the word at the caret too.
void CDrawEditEx::CharEffect2(uint32_t mask, uint32_t effect) {
    CharFormat f;
    f.dwMask = 0;
    f.dwEffects = 0;
    GetCharFormatEx(f, mask);
    if (f.dwEffects & effect) f.dwEffects &= ~effect;
    else f.dwEffects |= effect;
    // SetCharFormatEx adds to the mask it finds, so clearing it here keeps the change to the one
    // property.
    f.dwMask = 0;
    SetCharFormatEx(f, mask);
}

// ---- paragraph formatting ----------------------------------------------------------------------

void CDrawEditEx::SetAlignment(uint16_t alignment) {
    Pull();
    ParaFormat p;
    p.dwMask = PFM_ALIGNMENT;
    p.wAlignment = alignment;
    ApplyPara(m_selStart, m_selEnd, p);
}

ParaFormat CDrawEditEx::GetParagraphFormat() {
    Pull();
    ParaFormat p = m_doc.GetParaFormat(m_selStart, m_selEnd);
    p.dwMask &= PFM_ALIGNMENT | PFM_NUMBERING;
    return p;
}

void CDrawEditEx::SetParagraphBulleted() {
    Pull();
    ParaFormat p = m_doc.GetParaFormat(m_selStart, m_selEnd);
    // Bullets come off only when the document reports numbering for the selection and it is a
    // bullet; both indents are then reset to 0. In every other case bullets are put on.
    if ((p.dwMask & PFM_NUMBERING) && p.wNumbering == PFN_BULLET) {
        p.wNumbering = PFN_NONE;
        p.dxStartIndent = 0;
        p.dxOffset = 0;
        p.dwMask = PFM_STARTINDENT | PFM_OFFSET | PFM_NUMBERING;
    } else {
        p.wNumbering = PFN_BULLET;
        p.dwMask = PFM_NUMBERING;
        // An offset that is already there is kept. Otherwise both indent bits are set, since
        // ParaToWx writes the two indents together.
        if (p.dxOffset == 0) {
            p.dxOffset = 4;
            p.dwMask |= PFM_STARTINDENT | PFM_OFFSET;
        }
    }
    ApplyPara(m_selStart, m_selEnd, p);
}

void CDrawEditEx::GetParaFormatEx(ParaFormat& format) {
    Pull();
    format = m_doc.GetParaFormat(m_selStart, m_selEnd);
}

// The caller's dwMask decides which properties change.
void CDrawEditEx::SetParaFormatEx(ParaFormat& format) {
    Pull();
    ApplyPara(m_selStart, m_selEnd, format);
}

// ---- other -------------------------------------------------------------------------------------

void CDrawEditEx::GetSystemFonts(std::vector<std::string>& faces) {
    std::vector<std::string> installed = InstalledFaceNames();
    faces.insert(faces.end(), installed.begin(), installed.end());
}

void CDrawEditEx::OnSelectfont() {
    Pull();
    // Remembered because the dialog's result goes to the selection if there is one and otherwise
    // to the word at the caret.
    bool hadSelection = m_selStart != m_selEnd;
    CharFormat f = m_doc.GetCharFormat(m_selStart, m_selEnd);
    wxFontInfo info(std::max(1, f.yHeight / kTwipsPerPoint));
    if (!f.szFaceName.empty()) info.FaceName(ToWx(f.szFaceName));
    info.Bold((f.dwEffects & CFE_BOLD) != 0).Italic((f.dwEffects & CFE_ITALIC) != 0);
    info.Underlined((f.dwEffects & CFE_UNDERLINE) != 0).Strikethrough((f.dwEffects & CFE_STRIKEOUT) != 0);
    wxFontData data;
    data.SetInitialFont(wxFont(info));
    data.EnableEffects(true);
    uint32_t c = f.crTextColor;
    data.SetColour(wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
    wxFontDialog dialog(m_window, data);
    if (dialog.ShowModal() != wxID_OK) return;
    const wxFontData& result = dialog.GetFontData();
    wxFont font = result.GetChosenFont();
    CharFormat chosen;
    // Subscript and superscript are not in the mask, so text keeps them whatever font is chosen.
    chosen.dwMask = CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_COLOR;
    chosen.szFaceName = CutFaceName(FromWx(font.GetFaceName()));
    chosen.yHeight = font.GetPointSize() * kTwipsPerPoint;
    chosen.dwEffects = 0;
    if (font.GetWeight() >= wxFONTWEIGHT_BOLD) chosen.dwEffects |= CFE_BOLD;
    if (font.GetStyle() == wxFONTSTYLE_ITALIC) chosen.dwEffects |= CFE_ITALIC;
    if (font.GetUnderlined()) chosen.dwEffects |= CFE_UNDERLINE;
    if (font.GetStrikethrough()) chosen.dwEffects |= CFE_STRIKEOUT;
    const wxColour& col = result.GetColour();
    chosen.crTextColor = uint32_t(col.Red()) | (uint32_t(col.Green()) << 8) | (uint32_t(col.Blue()) << 16);
    if (hadSelection) {
        ApplyChar(m_selStart, m_selEnd, chosen);
    } else {
        long ws = 0, we = 0;
        m_doc.WordAt(m_selStart, &ws, &we);
        // If no word is found and ws equals we, ApplyChar changes just the window's typing style.
        ApplyChar(ws, we, chosen);
    }
}

// The editing commands need a window and do nothing without one, while select all and the font
// dialog work on the document's own selection as well.
void CDrawEditEx::HandleCommand(int id) {
    switch (id) {
    case ID_UNDO: if (m_window) m_window->Undo(); break;
    case ID_CUT: if (m_window) m_window->Cut(); break;
    case ID_COPY: if (m_window) m_window->Copy(); break;
    case ID_PASTE: if (m_window) m_window->Paste(); break;
    case ID_CLEAR: if (m_window) m_window->DeleteSelection(); break;
    case ID_SELECT_ALL: SetSel(0, -1); break;
    case ID_SELECT_FONT: OnSelectfont(); break;
    default: break;
    }
}

// ---- drawing -----------------------------------------------------------------------------------

Gdiplus::Status CDrawEditEx::Draw(Gdiplus::Graphics& g, const Gdiplus::RectF& rect) {
    // GetDocument pulls first, so edits made in the window show up in the drawing.
    return DrawDocument(g, GetDocument(), rect);
}

Gdiplus::SizeF CDrawEditEx::Measure(Gdiplus::REAL width) { return MeasureDocument(GetDocument(), width); }
