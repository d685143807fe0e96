/*
 * Turns a stored kind number into a new drawing object through two tables indexed by that number:
 * a fixed one of class names and one of creators filled at run time. Every public call first
 * checks the kind against the names, so a number out of range or without a class never reaches the
 * creators. A shape's creator has to be registered before Create is asked for its kind; until then
 * the kind has a name but cannot be made.
 */
#include "editor/model/ObjectKindFactory.h"

#include <array>
#include <string>

#include "editor/model/DrawCombo.h"
#include "editor/model/DrawComboSel.h"

namespace {

// The highest kind, itself valid: both tables have kMaxKind + 1 slots so that a kind is its own
// index.
constexpr int kMaxKind = 43;

// The classes a stored kind stands for; null: the code names no class that is ever stored.
constexpr std::array<const char*, kMaxKind + 1> kClassNames = {
    nullptr,            // 0
    nullptr,            // 1 the layer, never a member
    "CDrawCombo",       // 2
    "CDrawComboSel",    // 3
    "CDrawRect",        // 4
    "CDrawRoundRect",   // 5
    "CDrawDRoundRect",  // 6
    "CDrawEllipse",     // 7
    "CDrawDEllipse",    // 8
    "CDrawPencil",      // 9
    "CDrawOleObj",      // 10
    "CDrawCurve",       // 11
    nullptr,            // 12
    "CDrawLines",       // 13
    nullptr,            // 14
    "CDrawBezier",      // 15
    "CDrawPathText",    // 16
    "CDrawTubal",       // 17
    "CDrawMark",        // 18
    "CDrawRoundMark",   // 19
    "CDrawArc",         // 20
    "CDrawBracket",     // 21
    "CDrawRoundText",   // 22
    "CDrawLinkLine",    // 23
    nullptr,            // 24
    "CDrawLineArc",     // 25
    "CDrawPentacle",    // 26
    "CDrawRandLine",    // 27
    "CDrawDPloy",       // 28
    "CDrawGrid",        // 29
    "CDrawCross",       // 30
    nullptr,            // 31
    nullptr,            // 32
    "CDrawArrow",       // 33
    "CDrawArcArrow",    // 34
    "CDraw4WayArrow",   // 35
    "CDrawColumn",      // 36
    "CDrawCube",        // 37
    nullptr,            // 38 the fill-adjustment figure, never stored
    nullptr,            // 39
    "CDrawText",        // 40
    "CDrawChar",        // 41
    "CDrawDistAxis",    // 42
    "CDrawDimension",   // 43
};

// The registry. The groups of the drawing model are known from the start; shapes add themselves.
std::array<ObjectKindFactory::Creator, kMaxKind + 1>& Registry() {
    // Built on the first call, so a shape may register during static initialisation, whatever
    // order the source files are initialised in.
    static std::array<ObjectKindFactory::Creator, kMaxKind + 1> creators = [] {
        std::array<ObjectKindFactory::Creator, kMaxKind + 1> c{};
        c[2] = [](CDrawObj* owner) -> CDrawObj* { return new CDrawCombo(owner); };
        c[3] = [](CDrawObj* owner) -> CDrawObj* { return new CDrawComboSel(owner); };
        return c;
    }();
    return creators;
}

// The range test must come first, as it guards the index: 44 and -1 stop there, 12 passes it but
// has a null name.
bool Named(int kind) { return kind >= 0 && kind <= kMaxKind && kClassNames[static_cast<size_t>(kind)]; }

}  // namespace

bool ObjectKindFactory::Register(int kind, Creator create) {
    // Kinds 2 and 3 keep their built-in creators; 0 and 1 already fail for want of a name.
    if (!Named(kind) || kind <= 3)
        return false;
    // A later registration for the same kind replaces the earlier one.
    Registry()[static_cast<size_t>(kind)] = create;
    return true;
}

// Null both for a kind without a name and for a named one whose shape has not registered.
ObjectKindFactory::Creator ObjectKindFactory::GetCreator(int kind) {
    return Named(kind) ? Registry()[static_cast<size_t>(kind)] : nullptr;
}

const char* ObjectKindFactory::ClassName(int kind) {
    return Named(kind) ? kClassNames[static_cast<size_t>(kind)] : nullptr;
}

bool ObjectKindFactory::IsRegistered(int kind) {
    return Named(kind) && Registry()[static_cast<size_t>(kind)] != nullptr;
}

std::unique_ptr<CDrawObj> ObjectKindFactory::Create(int kind, CDrawObj* owner) {
    // Keeps an empty creator from being called: kind 9 is named, yet throws here until its creator
    // is registered.
    if (!IsRegistered(kind))
        throw CArchiveException(CArchiveException::badFormat,
                                "object kind " + std::to_string(kind) + " cannot be read");
    // The caller owns the new object; 'owner' is only handed on to the creator.
    return std::unique_ptr<CDrawObj>(Registry()[static_cast<size_t>(kind)](owner));
}
