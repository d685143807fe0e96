#pragma once
// The private clipboard format of drawing objects, "Tessaly". Copy keeps a copy of each selected entry
// in a process-wide table and puts only references to those copies on the clipboard: the count (the
// archive's count encoding), then one 4-byte reference per copy. A reference is a random handle that
// only this running instance can resolve, so data written by another process, by an earlier run or
// made up resolves to nothing.
#include <cstdint>
#include <vector>

#include "editor/model/DrawCombo.h"

class CCanvas;
class CDrawObj;

namespace ClipboardObjects {

// The name the format is registered under.
inline constexpr const char* kFormatName = "Tessaly";

// Clones every entry of 'selection' on 'layer' (GUIDs kept) into the held table and answers the
// clipboard bytes naming them.
std::vector<uint8_t> Write(const CObjList& selection, CCanvas* layer);
// The held copies that 'bytes' names, in order; references this instance did not write are skipped.
// Empty for data that cannot be read (short, or a count larger than the data holds).
CObjList Resolve(const std::vector<uint8_t>& bytes);
// Deletes the held copies that 'bytes' names, once no clipboard holds those bytes any more; later
// Resolves of them find nothing. Data that cannot be read releases nothing.
void Release(const std::vector<uint8_t>& bytes);
// The fresh figures a paste of 'first' gives on 'layer': clones with new GUIDs moved by (10, 10); a
// selection group gives its members' clones (the group's transform folded into them first). The
// caller owns them.
CObjList MakePasteClones(CDrawObj* first, CCanvas* layer);
// The figures an entry of a selection (or of the clipboard) stands for: a selection group's members,
// else the entry itself; as many as MakePasteClones gives for it (without cloning them).
size_t FigureCount(const CDrawObj* entry);

}  // namespace ClipboardObjects
