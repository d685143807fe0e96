#pragma once
// The archive's wide string form, as the text shapes store their strings: the bytes FF FE FF, the
// length in characters (one byte below 255; FF and 16 bits below 0xFFFE; else FF FF FF and 32 bits),
// then the characters as UTF-16LE. Reading also takes the narrow (GBK) form.
#include <string>

class CArchive;

namespace WideRecord {

void Write(CArchive& ar, const std::u16string& s);
std::u16string Read(CArchive& ar);

}  // namespace WideRecord
