#pragma once
// ObjectKindFactory: the only place where a stored ObjectKind becomes an object.
//
// The table of kinds is fixed (the codes a drawing file may hold); each drawable class adds itself
// to the registry for its code, with a function that makes an object of it for a given owner:
//
//     static const bool registered = ObjectKindFactory::Register<CDrawRect>(4);
//
// A code that names no class (12, 14, 24, 31, 32, 39, the layer's 1, the never-stored 38, or any
// code outside 2 to 43), or one whose class has not registered, cannot be read: Create throws the
// archive's format error, so a load stops there instead of misreading the bytes that follow.
#include <memory>

#include "platform/Archive.h"

class CDrawObj;

class ObjectKindFactory {
public:
    using Creator = CDrawObj* (*)(CDrawObj* owner);

    // Registers the class of a stored kind (null clears it); a kind that names no stored class, and
    // the groups' own kinds 2 and 3, are refused (false).
    static bool Register(int kind, Creator create);
    template <class T> static bool Register(int kind) {
        return Register(kind, [](CDrawObj* owner) -> CDrawObj* { return new T(owner); });
    }
    // The registered function of a kind, or null.
    static Creator GetCreator(int kind);

    // The class name a stored kind stands for, or null when the code names none.
    static const char* ClassName(int kind);
    static bool IsRegistered(int kind);
    // A new object of the kind's class, made for 'owner' (the reading group). Throws
    // CArchiveException(badFormat) when the kind cannot be made.
    static std::unique_ptr<CDrawObj> Create(int kind, CDrawObj* owner);
};
