#pragma once
// RTF reader and writer for the rich-text document model.
//
// The reader takes what the system writes and what common RTF writers produce for formatted text:
// font and colour tables, character formatting (\f \fs \b \i \ul.. \strike \sub \super \cf \plain),
// paragraphs and their formatting (\par \pard \ql \qc \qr \qj \li \ri \fi, bullets through \pn),
// \'hh bytes in the code page of the current font (\fcharset, \cpg, \ansicpg; GBK for Chinese
// fonts), \uN with its \ucN fallback, raw 8-bit text (UTF-8 when it is well-formed UTF-8, else the
// font's code page), and it skips destinations it does not show (\*, \pict, \bin data, \info,
// \stylesheet, ...). Unknown control words are ignored. Input that ends inside a group gives the
// document read so far, marked truncated. The only failures are input that is not RTF and groups
// nested deeper than kMaxGroupDepth.
//
// The writer produces 8-bit RTF in the system's form: \ansicpg936, GBK \'hh escapes for text in
// Chinese (charset 134) fonts, \uN? for characters the font's code page cannot hold. Reading what
// it writes gives back the same document.
#include <string>
#include <string_view>

#include "platform/RichText.h"

namespace RichText {

constexpr int kMaxGroupDepth = 200;

struct RtfReadResult {
    bool ok = false;
    bool truncated = false;  // the input ended inside a group (the document holds what came before)
    std::string error;       // when !ok: what is wrong, in words
    Document document;
};

// True when the text (after leading white space) begins with "{\rtf".
bool LooksLikeRtf(std::string_view text);
RtfReadResult ReadRtf(std::string_view rtf);
std::string WriteRtf(const Document& doc);

// Code page of the text of a font with the given character set; 'documentCodePage' for
// DEFAULT_CHARSET. Exposed for the writer and the tests.
int CodePageOfCharset(int charset, int documentCodePage);
// Bytes in a code page -> UTF-8 (GBK through the text codec). Invalid bytes become U+FFFD.
std::string CodePageToUtf8(int codePage, std::string_view bytes);

}  // namespace RichText
