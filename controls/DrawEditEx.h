#pragma once
// CDrawEditEx: the library's rich-text edit control.
//
// It holds a rich-text document (platform/RichText.h) with a selection, moves it in and out as RTF
// through stream callbacks, toggles and reads character and paragraph formatting of the selection,
// and draws the document through a Graphics. It works in two ways:
// - windowless (as constructed): every drawable object owns one as the renderer of its RTF text.
//   Construction makes no window and needs no display; it only sets up an empty document.
// - with a window, after Create(): a wxRichTextCtrl child for interactive editing. While the window
//   exists it holds the content; the operations read and change the window's text and selection.
//
// Strings are UTF-8. Character formats use the rich edit masks and effects of RichText (CFM_*,
// CFE_*); heights are twips (1 point = 20 twips). Positions count characters, a paragraph end
// counting one; the selection (0, -1) is everything.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "controls/BriselMessages.h"
#include "platform/GdiplusGraphics.h"
#include "platform/RichText.h"

class wxRichTextCtrl;

// Stream-in and stream-out: the callback moves up to 'cb' bytes to or from 'buffer', reports the
// count in '*pcb' and returns 0 to go on (a non-zero result stops the stream and is kept in dwError).
using EDITSTREAMCALLBACK = uint32_t (*)(uintptr_t dwCookie, uint8_t* pbBuff, int32_t cb, int32_t* pcb);
struct EDITSTREAM {
    uintptr_t dwCookie = 0;
    uint32_t dwError = 0;
    EDITSTREAMCALLBACK pfnCallback = nullptr;
};
enum : uint32_t { SF_TEXT = 0x0001, SF_RTF = 0x0002 };

class CDrawEditEx {
public:
    // Bytes handed over per callback call when streaming.
    static constexpr int32_t kStreamBufferSize = 4096;
    // Commands the control handles (sent by its owner's menu or accelerators).
    enum Command { ID_UNDO = 101, ID_CUT, ID_COPY, ID_PASTE, ID_CLEAR, ID_SELECT_ALL, ID_SELECT_FONT };

    CDrawEditEx();
    virtual ~CDrawEditEx();
    CDrawEditEx(const CDrawEditEx&) = delete;
    CDrawEditEx& operator=(const CDrawEditEx&) = delete;

    // ---- window ----
    // Make the editing window as a child of 'parent' showing the current content.
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0);
    wxRichTextCtrl* GetWindow() const { return m_window; }
    // The window that receives WM_DRAWEDIT_KILL_FOCUS and WM_DRAWEDIT_VK_ESCAPE (none by default).
    void SetNotifyWindow(wxWindow* window) { m_notifyWnd = window; }

    // ---- RTF transfer ----
    // Stream callbacks over a std::string cookie: stream-in consumes the string from its front.
    static uint32_t CBStreamIn(uintptr_t dwCookie, uint8_t* pbBuff, int32_t cb, int32_t* pcb);
    static uint32_t CBStreamOut(uintptr_t dwCookie, uint8_t* pbBuff, int32_t cb, int32_t* pcb);
    // Replace the whole content from the stream (SF_RTF or SF_TEXT); returns the characters read.
    // RTF that cannot be read leaves the content unchanged and sets es.dwError; text that is not
    // RTF at all is taken as plain text.
    long StreamIn(uint32_t format, EDITSTREAM& es);
    // Hand the whole content to the stream; returns the bytes taken by the callback.
    long StreamOut(uint32_t format, EDITSTREAM& es);
    void SetRTF(std::string rtf);
    std::string GetRTF();
    // The error of the last RTF read that failed (empty after a good one).
    const std::string& GetLastStreamError() const { return m_lastError; }

    // ---- content and selection ----
    const RichText::Document& GetDocument();
    void SetDocument(const RichText::Document& doc);
    std::string GetText();  // plain text, paragraphs separated by '\n'
    long GetTextLength();
    void SetSel(long start, long end);
    void GetSel(long& start, long& end);

    // ---- character formatting of the selection ----
    RichText::CharFormat GetCharFormat(uint32_t mask);
    void SetCharStyle(uint32_t mask, uint32_t effect, int unused1 = 0, int unused2 = 0);
    void SetSelectionBold() { SetCharStyle(RichText::CFM_BOLD, RichText::CFE_BOLD); }
    void SetSelectionItalic() { SetCharStyle(RichText::CFM_ITALIC, RichText::CFE_ITALIC); }
    void SetSelectionUnderlined() { SetCharStyle(RichText::CFM_UNDERLINE, RichText::CFE_UNDERLINE); }
    bool SelectionIsBold() { return HasEffect(RichText::CFE_BOLD); }
    bool SelectionIsItalic() { return HasEffect(RichText::CFE_ITALIC); }
    bool SelectionIsUnderlined() { return HasEffect(RichText::CFE_UNDERLINE); }
    // Face name of at most 31 bytes in the system's 8-bit form; longer names are cut.
    void SetFontName(std::string name);
    void SetFontSize(int points);
    std::string GetSelectionFontName();
    int GetSelectionFontSize();
    // The colour dialog; OK sets the chosen colour, Cancel changes nothing.
    void SelectColor();
    void GetCharFormatEx(RichText::CharFormat& format, uint32_t mask);
    // Apply to the selection; with an empty selection, to the word at the caret.
    void SetCharFormatEx(RichText::CharFormat& format, uint32_t mask);
    void CharEffect2(uint32_t mask, uint32_t effect);
    void SetSubscript() { CharEffect2(RichText::CFM_SUBSCRIPT, RichText::CFE_SUBSCRIPT); }
    void SetSuperscript() { CharEffect2(RichText::CFM_SUPERSCRIPT, RichText::CFE_SUPERSCRIPT); }

    // ---- paragraph formatting of the paragraphs of the selection ----
    void SetParagraphLeft() { SetAlignment(RichText::PFA_LEFT); }
    void SetParagraphCenter() { SetAlignment(RichText::PFA_CENTER); }
    void SetParagraphRight() { SetAlignment(RichText::PFA_RIGHT); }
    RichText::ParaFormat GetParagraphFormat();
    bool ParagraphIsLeft() { return GetParagraphFormat().wAlignment == RichText::PFA_LEFT; }
    bool ParagraphIsCentered() { return GetParagraphFormat().wAlignment == RichText::PFA_CENTER; }
    bool ParagraphIsRight() { return GetParagraphFormat().wAlignment == RichText::PFA_RIGHT; }
    bool ParagraphIsBulleted() { return GetParagraphFormat().wNumbering == RichText::PFN_BULLET; }
    void SetParagraphBulleted();
    void GetParaFormatEx(RichText::ParaFormat& format);
    void SetParaFormatEx(RichText::ParaFormat& format);

    // ---- other ----
    // Appends the family name of every installed outline font.
    void GetSystemFonts(std::vector<std::string>& faces);
    wxSize GetTextMinSize() const { return m_sizeMin; }
    void ShowCursorPosition() {}
    void OnSelectfont();
    // Commands 101 to 107 (undo, cut, copy, paste, clear, select all, font dialog).
    void HandleCommand(int id);

    // ---- drawing (windowless or not) ----
    // Lay the content out at the rectangle's width and draw it at its top-left corner.
    Gdiplus::Status Draw(Gdiplus::Graphics& g, const Gdiplus::RectF& rect);
    Gdiplus::SizeF Measure(Gdiplus::REAL width);

private:
    class Window;
    friend class Window;

    bool HasEffect(uint32_t effect);
    void SetAlignment(uint16_t alignment);
    // The window's content and selection into m_doc and m_sel*, when there is a window.
    void Pull();
    // The whole of m_doc into the window.
    void Push();
    // Apply a character or paragraph format to [start, end) of the document and the window.
    void ApplyChar(long start, long end, const RichText::CharFormat& format);
    void ApplyPara(long start, long end, const RichText::ParaFormat& format);
    void SendRegisteredMessage(const wxEventType& type);
    // The window is going: keep its content.
    void WindowGone() {
        Pull();
        m_window = nullptr;
    }

    wxWeakRef<wxWindow> m_notifyWnd;  // not owned
    bool m_bNotified = false;         // a notification was attempted; set once, never cleared
    wxSize m_sizeMin{0, 0};

    RichText::Document m_doc;
    long m_selStart = 0, m_selEnd = 0;
    wxRichTextCtrl* m_window = nullptr;  // owned by its parent window
    std::string m_lastError;
    std::map<std::string, uint8_t> m_faceCharsets;  // character set of each face the window shows
};
