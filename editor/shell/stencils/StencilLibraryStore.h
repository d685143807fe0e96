#pragma once
// StencilLibraryStore: the stencil libraries of the editor, one compound file in the data folder
// ("Library/StencilLib.korvo", class id {4D333525-4E4F-4E43-B6C3-420001D1B437}).
//
// Levels below the root: library -> template -> type -> element. Libraries and templates (and any
// storage) may carry a "Note" stream (GBK text, no terminator); an element holds "DrawCmd" (the
// string "ZEMBA_VUVUVA" and one group record, no layer flags after it) and "Icon" (an icon file with
// one 50 x 50 image at 32 bits per pixel). A new store holds the two libraries "DrawType" (local)
// and "NetResource" (provided templates), each with its note.
//
// Storages are addressed by a path of names from the root ({library, template, type, element}).
// Every operation enters what it needs and leaves it again before it returns. Streams are read into
// memory, never copied to files. Names and notes are UTF-8 here.
#include <cstdint>
#include <string>
#include <vector>

#include "controls/StorageFile.h"

using StoragePath = std::vector<std::string>;

class StencilLibraryStore {
public:
    static constexpr const char* kClassId = "4D333525-4E4F-4E43-B6C3-420001D1B437";
    static constexpr const char* kLocalLibrary = "DrawType";
    static constexpr const char* kRemoteLibrary = "NetResource";
    static constexpr const char* kLocalNote = "本地模版库是允许用户建立自己的模版管理空间";
    static constexpr const char* kRemoteNote =
        "远程模版库是开发者为您提供的免费的图形绘图模版，\n\t\r您可以无偿的使用这些模版，同时您也可以通过上传来发布您的模版 "
        "所有的一切都是免费的";
    static constexpr const char* kMsgOpenFailed = "打开数据库失败！";
    // Defaults of the levels.
    static constexpr const char* kNewLibraryName = "NewDrawType";
    static constexpr const char* kNewLibraryNote = "Note For this Typel";
    static constexpr const char* kNewTemplateName = "NewDrawStencil";
    static constexpr const char* kNewTemplateNote = "Note For this Stencil";
    static constexpr const char* kNewTypeName = "新建立的模版";
    static constexpr const char* kNewElementName = "New Icon";
    static constexpr const char* kNewElementNote = "New Icon Shape_Mark";
    static constexpr const char* kNote = "Note";
    static constexpr const char* kDrawCmd = "DrawCmd";
    static constexpr const char* kIcon = "Icon";
    // How many suffixed names a creation tries before it gives up.
    static constexpr int kMaxNameTries = 1000;
    static constexpr uint32_t kMode = Stg::ReadWrite | Stg::ShareExclusive;

    // Opens the store at 'path', creating and initialising it when it cannot be opened. False when it
    // can be neither opened nor created (the store is then closed and every operation fails).
    bool Open(const std::string& path);
    // Creates a new store at 'path' (replacing a file there): the two libraries with their notes and
    // the class id. Leaves it open.
    bool CreateNew(const std::string& path);
    void Close() { m_file.Close(); }
    bool IsOpen() const { return m_file.IsOpen(); }
    CStorageFile& File() { return m_file; }

    // The child storages of the storage at 'path' (the root for an empty path), in the file's order.
    // A path that cannot be entered or an enumeration that fails answers its error.
    Stg::Error ListStorages(const StoragePath& path, std::vector<std::string>& names);
    bool Exists(const StoragePath& path);

    // Creates a child storage of 'parent' named 'name', or, when that name is taken, the first free of
    // name_1, name_2, ... (format 'pattern' with the name and the number, "%s_%d" by default, numbers
    // from 'first'). Any failure other than a taken name, and kMaxNameTries taken names, end the
    // attempt: false. 'created' receives the name that succeeded. With a note, a "Note" stream
    // holding it is written in the new storage.
    bool CreateUnique(const StoragePath& parent, const std::string& name, std::string& created,
                      const std::string* note = nullptr, const char* pattern = "%s_%d", int first = 1);
    // Removes the storage at 'path' with everything in it.
    bool Destroy(const StoragePath& path);
    // Renames a child storage of 'parent'; false when the new name is taken or invalid.
    bool Rename(const StoragePath& parent, const std::string& oldName, const std::string& newName);
    // Moves the storage at 'from' into 'toParent' (under its name, or a suffixed one when taken).
    // The storage is copied first and the original removed only when the copy is complete.
    bool Move(const StoragePath& from, const StoragePath& toParent, std::string& created);

    // The "Note" of the storage at 'path' (UTF-8); a missing note reads as "" and answers true.
    bool ReadNote(const StoragePath& path, std::string& note);
    // Replaces the "Note" of the storage at 'path'.
    bool WriteNote(const StoragePath& path, const std::string& note);
    // The bytes of stream 'name' of the storage at 'path'; false when there is none.
    bool ReadStream(const StoragePath& path, const std::string& name, std::vector<uint8_t>& bytes);

    // A new element below the type at 'type': its note, figure and icon, all or nothing.
    bool CreateElement(const StoragePath& type, const std::string& name, const std::string& note,
                       const std::vector<uint8_t>& drawCmd, const std::vector<uint8_t>& icon,
                       std::string& created);
    // The same with the figure's bytes taken over as the stream's content (no copy of many megabytes);
    // 'drawCmd' is left empty.
    bool CreateElementTakingFigure(const StoragePath& type, const std::string& name, const std::string& note,
                                   std::string&& drawCmd, const std::vector<uint8_t>& icon, std::string& created);

private:
    // Enters the storages of 'path' in turn (leaving again on a failure); the guard leaves them.
    class Entered {
    public:
        Entered(CStorageFile& file, const StoragePath& path, uint32_t mode);
        ~Entered();
        explicit operator bool() const { return m_ok; }
        Entered(const Entered&) = delete;
        Entered& operator=(const Entered&) = delete;

    private:
        CStorageFile& m_file;
        size_t m_count = 0;
        bool m_ok = false;
    };
    bool WriteStream(const std::string& name, const std::string& bytes);
    // 'name' formatted by 'pattern' with 'number'.
    static std::string SuffixedName(const std::string& name, const char* pattern, int number);

    CStorageFile m_file;
};

// The application's one store, opened by the template library bar and closed at exit.
StencilLibraryStore& TheStencilLibrary();
