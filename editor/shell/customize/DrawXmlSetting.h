#pragma once
// The settings store of the shell: keys and values of the window layout (bars, panels, tabbed
// documents, recent files) kept in a tree of elements and written to the text file
// "DrawInterface.xml" in the per-user data folder.
//
// File form: one element a line, no declaration, attributes or indentation. A key is
// "<Name>" .. children .. "</Name>"; a value (or an empty key) is one line <Name>"text"</Name>.
// Lines end in CR LF and the text is GBK on disk. In values, "<" and "&" are written as "&lt;" and
// "&amp;" so that no value can close or open an element.
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <wx/gdicmn.h>

#include "platform/Archive.h"

// An object that stores and loads itself through an archive, in both directions.
template <class T>
concept ArchiveSerializable = requires(T& object, CArchive& ar) { object.Serialize(ar); };

// The class record an archived object is written with: the class name and its schema number.
struct CArchivedClass {
    std::string_view name;
    uint16_t schema = 1;
};

class CDrawXMLNode {
public:
    CDrawXMLNode() = default;
    explicit CDrawXMLNode(std::string name) : m_name(std::move(name)) {}
    CDrawXMLNode(const CDrawXMLNode&) = delete;
    CDrawXMLNode& operator=(const CDrawXMLNode&) = delete;

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    const std::string& GetValue() const { return m_value; }
    void SetValue(const std::string& value) { m_value = value; }
    CDrawXMLNode* GetParent() const { return m_pParent; }
    size_t GetChildCount() const { return m_children.size(); }
    CDrawXMLNode* GetChild(size_t i) const { return m_children[i].get(); }

    // The first child whose name equals 'name' exactly, or null.
    CDrawXMLNode* FindChild(const std::string& name) const;
    // Appends 'node' at the tail and makes this its parent; answers the node.
    CDrawXMLNode* AddChild(std::unique_ptr<CDrawXMLNode> node);
    // Removes and deletes a child with its subtree; false when it is not a child of this node.
    bool DeleteChild(CDrawXMLNode* child);
    // Empties the value and deletes all children.
    void Clear();

    // Inserts the text of this element and its subtree into 'buf' at 'pos'; answers the number of
    // characters inserted.
    size_t Write(std::string& buf, size_t pos) const;
    // Reads this element from the front of 'text' and cuts it out of the text. False on a malformed
    // element (children parsed before the error stay).
    bool Parse(std::string& text);

private:
    std::vector<std::unique_ptr<CDrawXMLNode>> m_children;
    CDrawXMLNode* m_pParent = nullptr;
    std::string m_name;
    std::string m_value;
};

class CDrawXmlSetting {
public:
    enum Hive { currentUser = 0, localMachine = 1 };

    explicit CDrawXmlSetting(bool machine = false, bool readOnly = false);

    // The two process-wide roots, named "LOCAL_MACHINE" and "CURRENT_USER".
    static CDrawXMLNode& MachineRoot();
    static CDrawXMLNode& UserRoot();

    // Reads a file into the root of the hive (0: current user, else machine). False when the file
    // cannot be read (the tree stays as it was) or is malformed (the part parsed stays).
    static bool LoadXml(int hive, const std::string& path);
    // Writes the root of the hive to a file: through a temporary file beside it that is renamed over
    // it, so a failed save leaves the old file as it was.
    static bool SaveXml(int hive, const std::string& path);
    // The text of a saved tree (LF line ends, UTF-8), and the bytes of the file that holds it.
    static std::string TreeText(const CDrawXMLNode& root);
    static std::string FileBytes(const CDrawXMLNode& root);

    // Splits a key path at backslashes and removes the spaces of each part; an empty path gives no
    // parts (the root itself).
    static std::vector<std::string> SplitKeyPath(const std::string& path);
    static std::string RemoveSpaces(const std::string& name);

    CDrawXMLNode& GetRootNode() const { return m_bMachine ? MachineRoot() : UserRoot(); }
    const std::string& GetLastPath() const { return m_strLastPath; }
    CDrawXMLNode* GetCurrentKey() const { return m_pCurrentKey; }

    bool OpenKey(const std::string& path);  // creating missing elements
    bool FindKey(const std::string& path);  // existing keys only
    void CloseKey() {}
    bool DeleteValue(const std::string& name);  // the name as given (spaces kept)
    bool DeleteKey(const std::string& path, bool machine);

    const std::string* GetValueText(const std::string& name) const;
    bool SetValueText(const std::string& name, const std::string& text);

    bool Write(const std::string& name, const std::string& text) { return SetValueText(name, text); }
    bool Write(const std::string& name, const char* text) { return SetValueText(name, text); }
    bool Write(const std::string& name, int value);
    bool Write(const std::string& name, uint32_t value);
    bool Write(const std::string& name, const wxRect& rect);         // left, top, right, bottom
    bool Write(const std::string& name, const wxPoint& point);       // five 32-bit words {x, y, 0, 0, 0}
    bool Write(const std::string& name, const std::vector<uint16_t>& words);
    bool WriteBinary(const std::string& name, const uint8_t* data, size_t count);

    bool Read(const std::string& name, std::string& text) const;  // a missing value empties the text
    bool Read(const std::string& name, int& value) const;
    bool Read(const std::string& name, uint32_t& value) const;
    bool Read(const std::string& name, wxRect& rect) const;
    bool Read(const std::string& name, wxPoint& point) const;
    bool Read(const std::string& name, std::vector<uint16_t>& words) const;
    bool ReadBinary(const std::string& name, std::vector<uint8_t>& bytes) const;

    // An object archived with its own serialisation.
    template <ArchiveSerializable T> bool Write(const std::string& name, const T& object) {
        // Storing only reads the object; Serialize serves both directions, hence not const.
        return WriteArchived(name, [&object](CArchive& ar) { const_cast<T&>(object).Serialize(ar); });
    }
    // Loads an object with its own serialisation. A missing value, or bytes that run short, answer
    // false; an object that can be made afresh is then left as it was (others may be partly loaded).
    template <ArchiveSerializable T> bool Read(const std::string& name, T& object) const {
        if constexpr (std::is_default_constructible_v<T> && std::is_move_assignable_v<T>) {
            T loaded;
            if (!ReadArchived(name, [&loaded](CArchive& ar) { loaded.Serialize(ar); return true; })) return false;
            object = std::move(loaded);
            return true;
        } else {
            return ReadArchived(name, [&object](CArchive& ar) { object.Serialize(ar); return true; });
        }
    }

    // An object archived behind its class record (a null pointer as the null tag).
    template <ArchiveSerializable T>
    bool Write(const std::string& name, const T* object, const CArchivedClass& cls) {
        return WriteArchived(name, [object, &cls](CArchive& ar) {
            if (!object) {
                WriteNullRecord(ar);
                return;
            }
            WriteClassRecord(ar, cls);
            const_cast<T*>(object)->Serialize(ar);
        });
    }
    // Re-creates an archived object, but only of the class the caller expects: a record of any other
    // class or schema, or bytes that are no record, answer false and make nothing; 'object' keeps
    // what it held. A stored null pointer gives a null object and true.
    template <ArchiveSerializable T>
        requires std::default_initializable<T>
    bool Read(const std::string& name, std::unique_ptr<T>& object, const CArchivedClass& cls) const {
        std::unique_ptr<T> loaded;
        const bool ok = ReadArchived(name, [&loaded, &cls](CArchive& ar) {
            bool isNull = false;
            if (!ReadClassRecord(ar, cls, isNull)) return false;
            if (isNull) return true;
            auto made = std::make_unique<T>();
            made->Serialize(ar);
            loaded = std::move(made);
            return true;
        });
        if (!ok) return false;
        object = std::move(loaded);
        return true;
    }

    // The class record: the new-class tag 0xFFFF, the 16-bit schema, the 16-bit name length and the
    // name's bytes; a null object is the single 16-bit tag 0.
    static void WriteClassRecord(CArchive& ar, const CArchivedClass& cls);
    static void WriteNullRecord(CArchive& ar);
    // True when the record names 'expected' (or is the null tag: 'isNull' set); false for anything
    // else. Throws CArchiveException when the bytes run short.
    static bool ReadClassRecord(CArchive& ar, const CArchivedClass& expected, bool& isNull);

    // A value written by 'store' into a storing archive, kept as its byte block.
    bool WriteArchived(const std::string& name, const std::function<void(CArchive&)>& store);
    // Loads a byte-block value with 'load' from an archive over its bytes; a value that is missing,
    // is no byte block, runs short or that 'load' refuses answers false.
    bool ReadArchived(const std::string& name, const std::function<bool(CArchive&)>& load) const;

private:
    bool m_bMachine;
    bool m_bReadOnly;
    std::string m_strLastPath;
    CDrawXMLNode* m_pCurrentKey = nullptr;
};
