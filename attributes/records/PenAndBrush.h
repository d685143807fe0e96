#pragma once
// Builders that turn attribute record numbers into drawing-layer objects: pens for line styles,
// dash patterns, arrow caps, brushes for fill kinds, texture brushes, and the lookup of an image
// encoder by MIME type. Used by the attribute pages and by the editor's drawing passes alike.
// Every object returned is new and belongs to the caller; null means nothing was made.
#include "platform/Gdiplus.h"

// The index of the layer's image encoder whose MIME type equals mimeType exactly (case-sensitive),
// with its CLSID written to *clsid; -1 (and *clsid untouched) when there is none.
int GetEncoderClsid(const wchar_t* mimeType, CLSID* clsid);
