#include "controls/StorageFile.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "tests/platform/StorageTestUtil.h"

namespace {

constexpr uint32_t kMode = 0x12;  // read-write, share-exclusive: what the editor passes
const GUID kRecoveryClass{0x0DC2DAB9, 0xDA3C, 0x4E06, {0xBD, 0x6B, 0x7B, 0xD3, 0xB5, 0xA1, 0x38, 0xDF}};

// The content of stream 'name' in the current storage, or "<none>".
std::string StreamText(CStorageFile& file, const std::string& name) {
    std::unique_ptr<Stg::Stream> stream;
    if (!file.OpenStream(name, stream, 0x10)) return "<none>";
    return stream->ReadAll();
}

// Opens the file 'path' in a child process whose files may not grow beyond 16 KiB, runs 'body' on
// it there and answers the child's exit code (2 when the file does not open, -1 when the child does
// not end normally).
template <class Body> int WithSmallFileLimit(const std::string& path, Body body) {
    pid_t pid = fork();
    if (pid == 0) {
        CStorageFile file;
        if (!file.OpenStorageFile(path, kMode)) _exit(2);
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{16384, 16384};
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(body(file));
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace

using StorageFileTest = ScratchFolder;

TEST_F(StorageFileTest, StackOfEnteredStoragesAndPath) {
    CStorageFile file;
    EXPECT_FALSE(file.EnterStorage("x", kMode));  // nothing open
    ASSERT_TRUE(file.CreateStorageFile(Path("a.dat"), kMode));
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(file.GetPath("\\"), Path("a.dat") + "\\");
    EXPECT_FALSE(file.ExitStorage());  // at the root
    EXPECT_EQ(file.GetCurrentStorage(), file.GetRootStorage());

    ASSERT_TRUE(file.CreateStorage("x", true, kMode));
    ASSERT_TRUE(file.CreateStorage("y", false, kMode));
    EXPECT_FALSE(file.EnterStorage("missing", kMode));
    ASSERT_TRUE(file.EnterStorage("Y", kMode));  // names ignore case; the path shows the stored one
    EXPECT_EQ(file.GetPath(), Path("a.dat") + "\\x\\y\\");
    EXPECT_TRUE(file.ExitStorage());
    EXPECT_TRUE(file.ExitStorage());
    EXPECT_FALSE(file.ExitStorage());
    EXPECT_EQ(file.GetPath(), Path("a.dat") + "\\");
}

TEST_F(StorageFileTest, CreateStorageOnExistingNameFailsThenEnterSucceeds) {
    CStorageFile file;
    ASSERT_TRUE(file.CreateStorageFile(Path("s"), kMode));
    EXPECT_TRUE(file.CreateStorage("entry", false, kMode));
    EXPECT_FALSE(file.CreateStorage("ENTRY", true, kMode));
    EXPECT_EQ(file.GetCurrentStorage(), file.GetRootStorage());
    EXPECT_TRUE(file.EnterStorage("entry", kMode));
    EXPECT_FALSE(file.CreateStorage(std::string(32, 'n'), false, kMode));  // longer than 31
}

TEST_F(StorageFileTest, TextStreams) {
    CStorageFile file;
    EXPECT_FALSE(file.CreateStream("s", std::string("text")));  // nothing open
    ASSERT_TRUE(file.CreateStorageFile(Path("t"), kMode));
    ASSERT_TRUE(file.CreateStorage("e", true, kMode));
    struct Step {
        const char* op;
        std::string name, text;
        bool result;
        std::string after;  // content of 'name' afterwards
    } steps[] = {
        {"create", "Empty", "", true, ""},
        {"create", "Note", "a long first text", true, "a long first text"},
        {"create", "Note", "short", true, "short"},            // replaces the whole content
        {"write", "Note", "a longer text again", true, "a longer text again"},
        {"write", "Note", "tiny", true, "tiny"},               // no old tail left
        {"write", "Missing", "x", false, "<none>"},            // not created either
        {"create", "Bytes", std::string("\0\xff\x80z", 4), true, std::string("\0\xff\x80z", 4)},
    };
    for (const Step& s : steps) {
        bool result = std::string(s.op) == "create" ? file.CreateStream(s.name, s.text) : file.WriteStream(s.name, s.text);
        EXPECT_EQ(result, s.result) << s.op << " " << s.name;
        EXPECT_EQ(StreamText(file, s.name), s.after) << s.op << " " << s.name;
    }
    EXPECT_FALSE(file.OpenStream("Note", std::string()));  // the text form reads nothing
    file.Close();

    ASSERT_TRUE(file.OpenStorageFile(Path("t"), kMode));
    ASSERT_TRUE(file.CreateStorage("bare", true, kMode));
    EXPECT_FALSE(file.WriteStream("Note", "x"));  // a storage without any stream
    EXPECT_TRUE(file.ExitStorage());
    EXPECT_FALSE(file.WriteStream("e", "x"));  // a storage is no stream
    ASSERT_TRUE(file.EnterStorage("e", kMode));
    EXPECT_EQ(StreamText(file, "Note"), "tiny");
    EXPECT_EQ(StreamText(file, "Empty"), "");
}

TEST_F(StorageFileTest, StreamFormAndDestroy) {
    CStorageFile file;
    ASSERT_TRUE(file.CreateStorageFile(Path("f"), kMode));
    std::unique_ptr<Stg::Stream> stream;
    ASSERT_TRUE(file.CreateStream("FileContent", stream, kMode));
    EXPECT_FALSE(file.CreateStream("FileContent", stream, kMode));  // exists, no create flag
    stream.reset();
    EXPECT_FALSE(file.OpenStream("Nothing", stream, kMode));
    ASSERT_TRUE(file.OpenStream("FileContent", stream, kMode));
    ASSERT_EQ(stream->Write("drawing", 7), Stg::Error::None);
    stream.reset();
    EXPECT_EQ(StreamText(file, "filecontent"), "drawing");
    EXPECT_TRUE(file.DestroyElement("FileContent"));
    EXPECT_FALSE(file.DestroyElement("FileContent"));
    EXPECT_EQ(StreamText(file, "FileContent"), "<none>");
}

TEST_F(StorageFileTest, DetachAttachAndClose) {
    CStorageFile file;
    file.Close();  // closed already: nothing to do
    EXPECT_FALSE(file.IsOpen());
    ASSERT_TRUE(file.CreateStorageFile(Path("d"), kMode));
    ASSERT_TRUE(file.CreateStorage("x", true, kMode));
    std::unique_ptr<Stg::Storage> root = file.Detach();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.GetFilename(), "");
    EXPECT_EQ(file.GetCurrentStorage(), nullptr);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->CreateStream("ByCaller", Stg::ReadWrite | Stg::ShareExclusive)->WriteAll("ok"), Stg::Error::None);
    EXPECT_EQ(root->EnumElements().size(), 2u);  // still usable, "x" was released

    CStorageFile other;
    ASSERT_TRUE(other.CreateStorageFile(Path("other"), kMode));
    ASSERT_TRUE(other.CreateStorage("inner", true, kMode));
    Stg::Storage* detachedRoot = root.get();
    std::unique_ptr<Stg::Storage> previous = other.Attach(std::move(root));
    EXPECT_EQ(other.GetCurrentStorage(), detachedRoot);  // entered storages were left
    EXPECT_TRUE(other.IsOpen());
    EXPECT_EQ(other.GetFilename(), Path("other"));
    EXPECT_EQ(previous->EnumElements()[0].name, "inner");
    EXPECT_EQ(StreamText(other, "ByCaller"), "ok");
}

TEST_F(StorageFileTest, ShareExclusiveKeepsSecondOpenerOut) {
    CStorageFile first, second;
    ASSERT_TRUE(first.CreateStorageFile(Path("x"), kMode));
    EXPECT_FALSE(second.OpenStorageFile(Path("x"), kMode));
    EXPECT_FALSE(second.IsOpen());
    EXPECT_FALSE(first.CreateStorageFile(Path("x"), kMode));  // closes, then finds the file there
    EXPECT_FALSE(first.IsOpen());
    EXPECT_TRUE(second.OpenStorageFile(Path("x"), kMode));    // the close let the file go
    EXPECT_FALSE(first.OpenStorageFile(Path("x"), 0x10));     // reading exclusively is kept out too
    second.Close();
    EXPECT_TRUE(first.OpenStorageFile(Path("x"), kMode));
}

TEST_F(StorageFileTest, SecondStackIsSeparateAndOnlyOnOpenedFiles) {
    CStorageFile file;
    ASSERT_TRUE(file.CreateStorageFile(Path("n"), kMode));
    ASSERT_TRUE(file.CreateStorage("a", false, kMode));
    ASSERT_TRUE(file.CreateStorage("b", false, kMode));
    EXPECT_FALSE(file.EnterNextStorage("a", kMode));  // created, not opened
    ASSERT_TRUE(file.OpenStorageFile(Path("n"), kMode));
    ASSERT_TRUE(file.EnterNextStorage("a", kMode));
    EXPECT_EQ(file.GetCurrentStorage(), file.GetRootStorage());
    ASSERT_TRUE(file.EnterStorage("b", kMode));
    EXPECT_EQ(file.GetPath("/"), Path("n") + "/b/");
    EXPECT_TRUE(file.ExitNextStorage());
    EXPECT_FALSE(file.ExitNextStorage());
}

// The recovery copy's use: an entry named by 31 characters of a GUID text, written twice.
TEST_F(StorageFileTest, RecoveryEntryLifecycle) {
    const std::string entry = std::string("6f1c2a3e-55aa-4d0b-9c1e-2b3c4d5e6f70").substr(0, 31);
    for (int round = 0; round < 2; ++round) {
        CStorageFile store;
        if (!store.OpenStorageFile(Path("file.korvo"), kMode)) {
            ASSERT_TRUE(store.CreateStorageFile(Path("file.korvo"), kMode));
            ASSERT_EQ(store.GetRootStorage()->SetClass(kRecoveryClass), Stg::Error::None);
        }
        std::string time = round == 0 ? "2024年05月01日-10:00" : "2024年05月01日-10:06";
        if (store.CreateStorage(entry, false, kMode)) {
            ASSERT_TRUE(store.EnterStorage(entry, kMode));
            EXPECT_TRUE(store.CreateStream("FileName", std::string("无标题1")));
            EXPECT_TRUE(store.CreateStream("SaveTime", time));
        } else {
            ASSERT_TRUE(store.EnterStorage(entry, kMode));
            EXPECT_TRUE(store.WriteStream("FileName", "无标题1"));
            EXPECT_TRUE(store.WriteStream("SaveTime", time));
            EXPECT_TRUE(store.DestroyElement("FileContent"));
        }
        std::unique_ptr<Stg::Stream> content;
        ASSERT_TRUE(store.CreateStream("FileContent", content, kMode));
        content->WriteAll(Pattern(20000 + round, round));
    }
    CStorageFile reader;
    ASSERT_TRUE(reader.OpenStorageFile(Path("file.korvo"), kMode));
    EXPECT_EQ(reader.GetRootStorage()->GetClass(), kRecoveryClass);
    ASSERT_EQ(reader.GetRootStorage()->EnumElements().size(), 1u);
    std::string upper = entry;
    for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    ASSERT_TRUE(reader.EnterStorage(upper, kMode));  // the same entry in upper case
    EXPECT_EQ(StreamText(reader, "SaveTime"), "2024年05月01日-10:06");
    EXPECT_EQ(StreamText(reader, "FileName"), "无标题1");
    EXPECT_TRUE(StreamText(reader, "FileContent") == Pattern(20001, 1));
    EXPECT_TRUE(reader.ExitStorage());
    EXPECT_TRUE(reader.DestroyElement(entry));
    reader.Close();
    EXPECT_EQ(FileCount(), 1u);  // no temporary file left
}

// A text that cannot reach the disk: CreateStream throws the write fault, WriteStream says false.
TEST_F(StorageFileTest, FailedTextWritesAreReported) {
    {
        CStorageFile file;
        ASSERT_TRUE(file.CreateStorageFile(Path("w"), kMode));
        ASSERT_TRUE(file.CreateStream("Note", std::string("old")));
    }
    EXPECT_EQ(WithSmallFileLimit(Path("w"),
                                 [](CStorageFile& file) {
                                     std::string big(100000, 'x');
                                     if (file.WriteStream("Note", big)) return 3;
                                     try {
                                         file.CreateStream("Big", big);
                                         return 4;
                                     } catch (long code) {
                                         return code == static_cast<long>(Stg::Error::WriteFault) ? 0 : 5;
                                     }
                                 }),
              0);
    CStorageFile file;
    ASSERT_TRUE(file.OpenStorageFile(Path("w"), kMode));
    EXPECT_EQ(StreamText(file, "Note"), "old");
    EXPECT_EQ(StreamText(file, "Big"), "<none>");
}

// A storage created without entering it reaches the disk before CreateStorage answers; when it cannot,
// the answer is false and the file keeps what it held.
TEST_F(StorageFileTest, AStorageThatCannotBeWrittenIsNotReportedAsCreated) {
    {
        CStorageFile file;
        ASSERT_TRUE(file.CreateStorageFile(Path("s"), kMode));
        ASSERT_TRUE(file.CreateStream("Big", std::string(100000, 'x')));
    }
    EXPECT_EQ(WithSmallFileLimit(Path("s"),
                                 [](CStorageFile& file) {
                                     if (file.CreateStorage("Entry", false, kMode)) return 3;
                                     if (file.EnterStorage("Entry", kMode)) return 4;  // nothing half made is left
                                     return 0;
                                 }),
              0);
    CStorageFile file;
    ASSERT_TRUE(file.OpenStorageFile(Path("s"), kMode));
    EXPECT_FALSE(file.EnterStorage("Entry", kMode));
    EXPECT_TRUE(file.CreateStorage("Entry", false, kMode));  // and with room it is made
    file.Close();
    ASSERT_TRUE(file.OpenStorageFile(Path("s"), kMode));
    EXPECT_TRUE(file.EnterStorage("Entry", kMode));
}
