/*
 * Builds compound files in a scratch folder through storage and stream handles, then checks what a
 * fresh open, the raw bytes or an outside reader finds there. Dropping handles writes the file, so
 * tests that compare with the disk close the root first, often by ending a block. An exclusive
 * handle must also go before the same file or element can be opened again. WriteSampleTree and
 * Listing describe a tree in the same text form, so two trees are compared as two maps. Other
 * tests damage single fields, stop a rewrite in a child process, or hand the file to olefile and
 * gsf.
 */
#include "platform/CompoundStorage.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <map>
#include <random>
#include <sstream>

#include "tests/platform/StorageTestUtil.h"

using namespace Stg;

namespace {

constexpr uint32_t kRW = ReadWrite | ShareExclusive;
const GUID kRootClass{0x0DC2DAB9, 0xDA3C, 0x4E06, {0xBD, 0x6B, 0x7B, 0xD3, 0xB5, 0xA1, 0x38, 0xDF}};
const GUID kInnerClass{0x4D333525, 0x4E4F, 0x4E43, {0xB6, 0xC3, 0x42, 0x00, 0x01, 0xD1, 0xB4, 0x37}};

// Upper-case hex in 8-4-4-4-12 groups, the spelling olefile prints, so class ids can be compared
// as text. The result has 36 characters, which fits the buffer with its terminator.
std::string GuidText(const GUID& g) {
    char buf[40];
    snprintf(buf, sizeof buf, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", g.Data1, g.Data2, g.Data3, g.Data4[0],
             g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return buf;
}

// Repeats a whole string, which std::string(n, c) cannot do for a character of several UTF-8
// bytes.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Must stay the same CRC-32 as Python's zlib.crc32, because the olefile script prints its own sums
// and they are compared with these. An empty string gives 0: the start value is simply inverted.
uint32_t Crc32(const std::string& s) {
    uint32_t crc = 0xFFFFFFFFu;
    // The bytes are taken as unsigned: a negative char from UTF-8 text would be sign-extended and
    // flip the upper bits of the sum.
    for (unsigned char c : s) {
        crc ^= c;
        // 0u - (crc & 1u) is all ones when the low bit is set and 0 otherwise, so the polynomial
        // is mixed in just when a 1 is shifted out.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Every element below 'storage' as "path|type|size|crc32" lines, paths joined by '/'.
void Listing(Storage& storage, const std::string& prefix, std::map<std::string, std::string>& out) {
    // Results go through 'out' because the ASSERT macros need a function returning void. A failed
    // one leaves just this call of Listing, so the test is marked failed but its caller runs on
    // with an incomplete map.
    for (const ElementStat& e : storage.EnumElements()) {
        std::string path = prefix + e.name;
        if (e.type == ElementType::Stream) {
            // Opened exclusively, so a caller must not still hold a handle on an element below
            // 'storage'.
            auto s = storage.OpenStream(e.name, Read | ShareExclusive);
            ASSERT_TRUE(s) << path;
            // The size comes from the enumeration and the sum from the bytes read, so the line
            // covers both the directory entry and the content.
            out[path] = "2|" + std::to_string(e.size) + "|" + std::to_string(Crc32(s->ReadAll()));
        } else {
            out[path] = "1|0|0";
            auto child = storage.OpenStorage(e.name, Read | ShareExclusive);
            ASSERT_TRUE(child) << path;
            Listing(*child, path + "/", out);
        }
    }
}

// Writes a tree covering mini-stream and sector streams of every boundary size, nesting, an
// empty storage, a Chinese name and class ids; returns the listing it should have.
std::map<std::string, std::string> WriteSampleTree(Storage& root) {
    EXPECT_EQ(root.SetClass(kRootClass), Error::None);
    std::map<std::string, std::string> expected;
    // The format keeps streams under 4096 bytes in 64-byte mini sectors and larger ones in
    // ordinary sectors. The sizes sit on and beside both limits, with 0 for a stream that needs no
    // sector and 100000 for a long chain.
    const size_t sizes[] = {0, 1, 63, 64, 65, 4095, 4096, 4097, 100000};
    auto docs = root.CreateStorage("Docs", kRW);
    EXPECT_EQ(docs->SetClass(kInnerClass), Error::None);
    expected["Docs"] = "1|0|0";
    for (size_t i = 0; i < std::size(sizes); ++i) {
        std::string name = "S";
        name += std::to_string(sizes[i]);
        // The index is the pattern's seed, so equal stretches of different streams can be told
        // apart. S4097 is at index 7, and the gsf check further down repeats Pattern(4097, 7):
        // reordering the sizes breaks it.
        std::string data = Pattern(sizes[i], static_cast<unsigned>(i));
        auto s = docs->CreateStream(name, kRW | Write);
        EXPECT_EQ(s->Write(data.data(), data.size()), Error::None);
        expected["Docs/" + name] = "2|" + std::to_string(data.size()) + "|" + std::to_string(Crc32(data));
    }
    auto inner = docs->CreateStorage("恢复数据", kRW);
    auto note = inner->CreateStream("Note", kRW);
    note->WriteAll("本地模版库");
    expected["Docs/恢复数据"] = "1|0|0";
    // Five characters of three UTF-8 bytes each make the 15.
    expected["Docs/恢复数据/Note"] = "2|15|" + std::to_string(Crc32("本地模版库"));
    // The returned handle is dropped at once. The other handles end with this function, so the
    // caller can list or copy the tree right away, holding just the root.
    root.CreateStorage("Empty", kRW);
    expected["Empty"] = "1|0|0";
    return expected;
}

}  // namespace

using CompoundStorageTest = ScratchFolder;

TEST_F(CompoundStorageTest, RoundTripKeepsTreeBytesAndClassIds) {
    std::map<std::string, std::string> expected;
    {
        auto root = Storage::CreateFile(Path("t.korvo"), kRW);
        ASSERT_TRUE(root);
        expected = WriteSampleTree(*root);
    }
    // The first root is gone by now, so everything below is read back from the disk.
    Error error;
    auto root = Storage::OpenFile(Path("t.korvo"), Read | ShareExclusive, &error);
    ASSERT_TRUE(root) << static_cast<int32_t>(error);
    std::map<std::string, std::string> actual;
    Listing(*root, "", actual);
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(root->GetClass(), kRootClass);
    // The lower-case name finds "Docs", since lookup ignores case.
    EXPECT_EQ(root->OpenStorage("docs", Read | ShareExclusive)->GetClass(), kInnerClass);
    EXPECT_EQ(root->Stat().name, Path("t.korvo"));
    // Index 0 relies on the file's order, shorter names first: "Docs" has four letters and "Empty"
    // five.
    ElementStat docs = root->EnumElements()[0];
    EXPECT_EQ(docs.name, "Docs");
    // A time left at zero, or plain Unix seconds stored as a file time, would fall far below this
    // bound.
    EXPECT_GT(docs.created, FileTimeFromUnix(1500000000));
    EXPECT_GE(docs.modified, docs.created);
}

TEST_F(CompoundStorageTest, FileWithMoreThan109FatSectorsUsesDifat) {
    // The header has room for 109 FAT sector numbers. A FAT sector of 512 bytes maps 128 sectors,
    // so the header alone covers 109 * 128 * 512 = 7143424 bytes. These 8 MiB are 16384 sectors
    // and need at least 128 FAT sectors; the numbers past 109 go to a DIFAT sector, which holds
    // 127, so one is enough.
    std::string big = Pattern(8u << 20, 7);
    {
        auto root = Storage::CreateFile(Path("big"), kRW);
        ASSERT_EQ(root->CreateStream("Big", kRW)->WriteAll(big), Error::None);
    }
    std::string file = ReadFile(Path("big"));
    uint32_t difatSectors;
    // Offset 72 of the header holds the number of DIFAT sectors, stored little-endian and read
    // here in the host's byte order.
    std::memcpy(&difatSectors, file.data() + 72, 4);
    EXPECT_EQ(difatSectors, 1u);
    auto root = Storage::OpenFile(Path("big"), kRW);
    ASSERT_TRUE(root);
    // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of content.
    EXPECT_TRUE(root->OpenStream("Big", kRW)->ReadAll() == big);
}

// A stream's content taken over whole replaces what it held, as WriteAll does, and reaches the file;
// the string given is left empty. A stream opened for reading refuses it and keeps its content.
TEST_F(CompoundStorageTest, ContentTakenOverReplacesTheStreamAndReachesTheFile) {
    const std::string big = Pattern(3u << 20, 5);
    {
        auto root = Storage::CreateFile(Path("taken"), kRW);
        auto stream = root->CreateStream("S", kRW);
        ASSERT_EQ(stream->WriteAll(Pattern(4u << 20, 9)), Error::None);  // longer than what replaces it
        std::string content = big;
        ASSERT_EQ(stream->TakeContent(std::move(content)), Error::None);
        // std::move is just a cast, so an empty string here shows that TakeContent really took the
        // content.
        EXPECT_TRUE(content.empty());
        EXPECT_EQ(stream->GetSize(), big.size());
        // The position ends up behind the new content, not where the longer old content ended.
        EXPECT_EQ(stream->Tell(), big.size());
    }
    {
        auto root = Storage::OpenFile(Path("taken"), Stg::Read);
        ASSERT_TRUE(root);
        auto stream = root->OpenStream("S", Stg::Read);
        ASSERT_TRUE(stream);
        EXPECT_TRUE(stream->ReadAll() == big);
        std::string other = "x";
        EXPECT_EQ(stream->TakeContent(std::move(other)), Error::AccessDenied);
        // A refused call must not consume the string, or the caller would lose content that was
        // stored nowhere.
        EXPECT_EQ(other, "x");
        EXPECT_EQ(stream->GetSize(), big.size());
    }
}

// A directory entry has 64 bytes for the name in UTF-16, terminator included, which leaves 31
// units. The limit therefore counts units, not UTF-8 bytes.
TEST_F(CompoundStorageTest, ElementNames) {
    auto root = Storage::CreateFile(Path("n"), kRW);
    struct Case {
        std::string name;
        Error result;
    } cases[] = {
        {std::string(31, 'a'), Error::None},
        {std::string(32, 'b'), Error::InvalidName},
        {"", Error::InvalidName},
        {"a/b", Error::InvalidName},
        {"a\\b", Error::InvalidName},
        {"a:b", Error::InvalidName},
        {"a!b", Error::InvalidName},
        {"中文名称", Error::None},
        {Repeat("字", 31), Error::None},  // 31 UTF-16 units, 93 bytes of UTF-8
        {Repeat("字", 32), Error::InvalidName},
    };
    for (const Case& c : cases) {
        Error e = Error::None;
        root->CreateStorage(c.name, kRW, &e);
        EXPECT_EQ(e, c.result) << c.name;
    }
    // Case does not tell names apart; the stored spelling is kept.
    auto s = root->CreateStream("FileName", kRW);
    s->WriteAll("one");
    // The exclusive handle has to go first, because the stream is opened again below under another
    // spelling.
    s.reset();
    Error e;
    EXPECT_FALSE(root->CreateStream("FILENAME", kRW, &e));
    EXPECT_EQ(e, Error::FileAlreadyExists);
    EXPECT_EQ(root->OpenStream("filename", kRW)->Stat().name, "FileName");
    // With Create the existing stream is replaced instead of refused, and its old content "one" is
    // gone.
    auto replaced = root->CreateStream("FILENAME", kRW | Create);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->GetSize(), 0u);
    // The file's order: shorter names first, then by upper-cased name.
    root->CreateStorage("bb", kRW);
    root->CreateStorage("AA", kRW);
    root->CreateStorage("a", kRW);
    std::vector<std::string> names;
    for (auto& el : root->EnumElements()) names.push_back(el.name);
    // Three names are enough: those left from the cases above have four or more units and sort
    // behind these.
    std::vector<std::string> head(names.begin(), names.begin() + 3);
    EXPECT_EQ(head, (std::vector<std::string>{"a", "AA", "bb"}));
}

TEST_F(CompoundStorageTest, StreamReadWriteSeekAndSize) {
    auto root = Storage::CreateFile(Path("s"), kRW);
    auto s = root->CreateStream("x", kRW);
    ASSERT_EQ(s->Seek(3, SeekOrigin::Begin), Error::None);
    ASSERT_EQ(s->Write("ab", 2), Error::None);  // past the end: zeros fill the gap
    // The length is given because the text starts with zero bytes. ReadAll returns all five bytes
    // although the position stands at the end after the write.
    EXPECT_EQ(s->ReadAll(), std::string("\0\0\0ab", 5));
    uint64_t pos = 0;
    // The stream holds 5 bytes, so two back from the end is position 3.
    EXPECT_EQ(s->Seek(-2, SeekOrigin::End, &pos), Error::None);
    EXPECT_EQ(pos, 3u);
    char buf[8] = {};
    // Asking for 8 bytes with 2 left gives a short count, and the next read gives 0. The end of a
    // stream shows in the count.
    EXPECT_EQ(s->Read(buf, sizeof buf), 2u);
    EXPECT_EQ(s->Read(buf, sizeof buf), 0u);
    EXPECT_EQ(s->Seek(-1, SeekOrigin::Begin), Error::InvalidFunction);
    EXPECT_EQ(s->SetSize(1), Error::None);
    EXPECT_EQ(s->GetSize(), 1u);
    s.reset();
    // The root is still writable here, so the refusals come from the access the stream handle was
    // opened with.
    auto readOnly = root->OpenStream("x", Read | ShareExclusive);
    EXPECT_EQ(readOnly->Write("z", 1), Error::AccessDenied);
    EXPECT_EQ(readOnly->SetSize(0), Error::AccessDenied);
    readOnly.reset();
    root.reset();

    auto ro = Storage::OpenFile(Path("s"), Read);
    ASSERT_TRUE(ro);
    Error e;
    // The reverse case: the flags ask for writing, but an element cannot get more access than its
    // root was opened with.
    EXPECT_FALSE(ro->CreateStream("y", kRW, &e));
    EXPECT_EQ(e, Error::AccessDenied);
    EXPECT_FALSE(ro->OpenStream("x", kRW, &e));
    EXPECT_EQ(e, Error::AccessDenied);
    EXPECT_EQ(ro->DestroyElement("x"), Error::AccessDenied);
}

TEST_F(CompoundStorageTest, DestroyRenameAndOpenElements) {
    auto root = Storage::CreateFile(Path("d"), kRW);
    {
        auto lib = root->CreateStorage("Lib", kRW);
        lib->CreateStream("Note", kRW)->WriteAll("n");
        lib->CreateStorage("Inner", kRW);
    }
    root->CreateStream("Other", kRW);

    auto lib = root->OpenStorage("Lib", kRW);
    Error e;
    EXPECT_FALSE(root->OpenStorage("Lib", Read | ShareExclusive, &e));  // already open exclusively
    EXPECT_EQ(e, Error::AccessDenied);
    EXPECT_EQ(root->DestroyElement("Lib"), Error::AccessDenied);
    EXPECT_EQ(root->RenameElement("Lib", "Lib2"), Error::AccessDenied);
    // Create replaces an existing element, but not one that is open.
    EXPECT_EQ(root->CreateStorage("Lib", kRW | Create, &e), nullptr);
    auto inner = lib->OpenStorage("Inner", kRW);
    // Closing "Lib" does not free it while "Inner" is open: an open handle anywhere below blocks
    // removal of the whole subtree.
    lib.reset();
    EXPECT_EQ(root->DestroyElement("Lib"), Error::AccessDenied);  // something inside is open
    inner.reset();

    EXPECT_EQ(root->RenameElement("Lib", "Other"), Error::FileAlreadyExists);
    EXPECT_EQ(root->RenameElement("Missing", "X"), Error::FileNotFound);
    // The new name matches the element's own old name when case is ignored, and that must not
    // count as a name already taken.
    EXPECT_EQ(root->RenameElement("Lib", "LIB"), Error::None);  // a change of case only
    EXPECT_EQ(root->RenameElement("lib", "Library"), Error::None);
    // The handles in this chain are temporaries and end with the statement, so the removal on the
    // next line finds nothing open.
    EXPECT_EQ(root->OpenStorage("Library", kRW)->OpenStream("Note", kRW)->ReadAll(), "n");
    // A storage is removed with everything in it, here "Note" and "Inner".
    EXPECT_EQ(root->DestroyElement("Library"), Error::None);
    EXPECT_EQ(root->DestroyElement("Library"), Error::FileNotFound);
    EXPECT_FALSE(root->OpenStorage("Other", kRW, &e));  // a stream is no storage
    EXPECT_EQ(e, Error::FileNotFound);
    ASSERT_EQ(root->Commit(), Error::None);
    root.reset();

    root = Storage::OpenFile(Path("d"), kRW);
    ASSERT_EQ(root->EnumElements().size(), 1u);
    EXPECT_EQ(root->EnumElements()[0].name, "Other");
}

TEST_F(CompoundStorageTest, CopyToMergesStoragesAndKeepsClassId) {
    auto source = Storage::CreateFile(Path("src"), kRW);
    WriteSampleTree(*source);
    auto target = Storage::CreateFile(Path("dst"), kRW);
    {
        auto docs = target->CreateStorage("Docs", kRW);
        docs->CreateStream("Extra", kRW)->WriteAll("kept");
        // The source has its own "S1" of one byte, so the merge must replace this longer content
        // completely, while "Extra", which the source lacks, must stay.
        docs->CreateStream("S1", kRW)->WriteAll("to be replaced");
    }
    ASSERT_EQ(source->CopyTo(*target), Error::None);
    std::map<std::string, std::string> want, got;
    Listing(*source, "", want);
    want["Docs/Extra"] = "2|4|" + std::to_string(Crc32("kept"));
    // Released before the reopening, not by the assignment: the right side would run while the old
    // handle still held the file, and fail with a share violation.
    target.reset();
    target = Storage::OpenFile(Path("dst"), kRW);
    Listing(*target, "", got);
    EXPECT_EQ(got, want);
    // The target never had a class id set, so this one came over with the copy.
    EXPECT_EQ(target->GetClass(), kRootClass);

    auto docs = source->OpenStorage("Docs", kRW);
    EXPECT_EQ(source->CopyTo(*docs), Error::AccessDenied);  // into its own child
}

TEST_F(CompoundStorageTest, CopyToAnAncestorCopiesWhatTheSourceHeldBefore) {
    // "A" holds a storage of its own name: copying "A" into the root merges "A/A" into "A" itself,
    // the storage whose children are being copied.
    auto root = Storage::CreateFile(Path("anc"), kRW);
    {
        auto a = root->CreateStorage("A", kRW);
        auto inner = a->CreateStorage("A", kRW);
        // Ten streams in "A/A" that "A" lacks at first. The copy adds them to "A" while the
        // children of "A" are being copied.
        for (char c = '0'; c <= '9'; ++c) inner->CreateStream(std::string{'s', c}, kRW)->WriteAll(std::string{c});
        a->CreateStream("t", kRW)->WriteAll("tt");
    }
    auto a = root->OpenStorage("A", kRW);
    ASSERT_EQ(a->CopyTo(*root), Error::None);
    // Listing opens "A" exclusively, so this handle must be gone.
    a.reset();
    std::map<std::string, std::string> want, got;
    // Expected: "A/A" keeps s0 to s9, "A" gains them by the merge, and "t" appears in the root. No
    // s0 to s9 in the root itself: they would turn up there if the copy also picked up children it
    // had just added to "A".
    for (const std::string& dir : {std::string("A/A/"), std::string("A/")})
        for (char c = '0'; c <= '9'; ++c) {
            std::string path = dir;
            path += 's';
            path += c;
            want[path] = "2|1|" + std::to_string(Crc32(std::string{c}));
        }
    want["A"] = want["A/A"] = "1|0|0";
    want["A/t"] = want["t"] = "2|2|" + std::to_string(Crc32("tt"));
    Listing(*root, "", got);
    EXPECT_EQ(got, want);
}

TEST_F(CompoundStorageTest, ExclusiveOpenKeepsOtherOpenersOutAcrossRewrites) {
    auto root = Storage::CreateFile(Path("lock"), kRW);
    ASSERT_TRUE(root);
    Error e;
    // The lock also works between two opens in the same process, which is what lets one test play
    // both sides.
    EXPECT_FALSE(Storage::OpenFile(Path("lock"), kRW, &e));
    EXPECT_EQ(e, Error::ShareViolation);
    // Create must not replace a file that someone else holds open.
    EXPECT_FALSE(Storage::CreateFile(Path("lock"), kRW | Create, &e));
    EXPECT_EQ(e, Error::ShareViolation);
    // A lock belongs to the file it was taken on, not to the path. If the new file were not locked
    // too, the next open would succeed.
    root->CreateStream("a", kRW)->WriteAll("x");  // a rewrite puts a new file at the path
    EXPECT_FALSE(Storage::OpenFile(Path("lock"), Read, &e));
    EXPECT_EQ(e, Error::ShareViolation);
    root.reset();

    auto reader1 = Storage::OpenFile(Path("lock"), Read);
    auto reader2 = Storage::OpenFile(Path("lock"), Read);
    EXPECT_TRUE(reader1 && reader2);  // shared readers
    EXPECT_FALSE(Storage::OpenFile(Path("lock"), kRW, &e));
    reader1.reset();
    reader2.reset();
    // The writer gets in once both readers are gone.
    EXPECT_TRUE(Storage::OpenFile(Path("lock"), kRW));
}

// What rewrites of a file that were cut off left in the rewrite folder is removed; the new file of a
// rewrite that runs (which holds its lock) and every other file stay.
TEST_F(CompoundStorageTest, StaleRewritesAreRemovedAndRunningOnesKept) {
    const std::filesystem::path folder = m_dir / "temp";
    std::filesystem::create_directories(folder);
    struct Case {
        const char* name;
        bool locked;
        bool stays;
    };
    // A rewrite's name is a dot, the store's file name, a dot and six characters. The cases vary
    // one part each: seven characters, another store's name, and the plain name.
    const Case cases[] = {
        {".s.korvo.a1B2c3", false, false},  // a killed rewrite's
        {".s.korvo.d4E5f6", true, true},    // a running rewrite's
        {".s.korvo.a1B2c3x", false, true},  // not a rewrite's name
        {".t.korvo.a1B2c3", false, true},   // another file's rewrite
        {"s.korvo", false, true},
    };
    std::vector<int> locks;
    for (const Case& c : cases) {
        WriteFile((folder / c.name).string(), "x");
        if (c.locked) {
            // A flock belongs to the open file description, so this lock conflicts with one tried
            // through another open, even in this process. The descriptors stay open until the
            // checks are done, since closing one frees its lock.
            locks.push_back(open((folder / c.name).c_str(), O_RDONLY | O_CLOEXEC));
            ASSERT_EQ(flock(locks.back(), LOCK_EX | LOCK_NB), 0);
        }
    }
    // The folder searched is not the one the store lies in, so the second argument can matter just
    // by its file name.
    Storage::RemoveStaleRewrites(folder.string(), Path("s.korvo"));
    for (const Case& c : cases)
        EXPECT_EQ(std::filesystem::exists(folder / c.name), c.stays) << c.name;
    for (int fd : locks) close(fd);
}

TEST_F(CompoundStorageTest, CreateFileOutcomes) {
    Error e;
    // The handle is dropped at once and leaves a closed file for the checks that follow.
    ASSERT_TRUE(Storage::CreateFile(Path("c"), kRW));
    EXPECT_FALSE(Storage::CreateFile(Path("c"), kRW, &e));
    EXPECT_EQ(e, Error::FileAlreadyExists);
    {
        auto root = Storage::OpenFile(Path("c"), kRW);
        // Gives the old file an element, so that the empty listing after the replacement proves
        // something.
        root->CreateStream("x", kRW);
    }
    auto replaced = Storage::CreateFile(Path("c"), kRW | Create, &e);
    ASSERT_TRUE(replaced);
    EXPECT_TRUE(replaced->EnumElements().empty());
    EXPECT_FALSE(Storage::CreateFile(Path("no/such/dir/c"), kRW, &e));
    // A new file needs write access, so read-only flags are refused as such.
    EXPECT_FALSE(Storage::CreateFile(Path("ro"), Read | ShareExclusive, &e));
    EXPECT_EQ(e, Error::InvalidFlag);
    EXPECT_FALSE(Storage::OpenFile(Path("missing"), kRW, &e));
    EXPECT_EQ(e, Error::FileNotFound);
    WriteFile(Path("text"), "not a compound file at all, just some text");
    EXPECT_FALSE(Storage::OpenFile(Path("text"), kRW, &e));
    EXPECT_EQ(e, Error::InvalidHeader);
    replaced.reset();
    EXPECT_EQ(FileCount(), 2u);  // "c" and "text": no temporary file left behind
}

TEST_F(CompoundStorageTest, BrokenFilesAreRefusedNotHalfRead) {
    {
        auto root = Storage::CreateFile(Path("good"), kRW);
        root->CreateStream("Big", kRW)->WriteAll(Pattern(5000, 1));
        root->CreateStorage("Dir", kRW)->CreateStream("small", kRW)->WriteAll("abc");
    }
    const std::string good = ReadFile(Path("good"));
    uint32_t fatSector;
    // Offset 76 of the header is the first entry of its FAT sector list, the number of the first
    // FAT sector.
    std::memcpy(&fatSector, good.data() + 76, 4);
    // The header fills the first 512 bytes, so sector n starts at (n + 1) * 512: sector 0 at 512,
    // sector 1 at 1024.
    const size_t fat = (fatSector + 1) * 512;
    const size_t dir = 512;  // the writer puts the directory in sector 0
    // Takes the string by value and returns the changed copy, so 'good' stays intact and a case
    // carries one defect.
    auto put32 = [](std::string s, size_t at, uint32_t v) {
        std::memcpy(s.data() + at, &v, 4);
        return s;
    };
    // Header offset 24 holds the versions, where 0x0007003E means major version 7, and 44 the
    // number of FAT sectors. Writing 0 at 'fat' makes sector 0, the directory, its own successor.
    // Directory entries have 128 bytes: 'dir' is the root with its child link at 76, and 'dir +
    // 128' is entry 1 with its left sibling at 68 and its size at 120. Cutting 2048 bytes removes
    // four sectors.
    struct Case {
        const char* what;
        std::string bytes;
        Error result;
    } cases[] = {
        {"too short", good.substr(0, 300), Error::InvalidHeader},
        {"bad signature", put32(good, 0, 0x12345678), Error::InvalidHeader},
        {"unknown version", put32(good, 24, 0x0007003E), Error::InvalidHeader},
        {"directory chain loops", put32(good, fat, 0), Error::DocFileCorrupt},
        {"root child points at root", put32(good, dir + 76, 0), Error::DocFileCorrupt},
        {"sibling out of range", put32(good, dir + 128 + 68, 999), Error::DocFileCorrupt},
        {"stream larger than its chain", put32(good, dir + 128 + 120, 900000), Error::DocFileCorrupt},
        {"sectors cut off", good.substr(0, good.size() - 2048), Error::DocFileCorrupt},
        {"FAT count beyond the file", put32(good, 44, 5000), Error::DocFileCorrupt},
    };
    for (const Case& c : cases) {
        WriteFile(Path("bad"), c.bytes);
        Error e = Error::None;
        EXPECT_FALSE(Storage::OpenFile(Path("bad"), kRW, &e)) << c.what;
        EXPECT_EQ(e, c.result) << c.what;
    }
    // Random damage never crashes the reader (the sanitizer build watches memory errors).
    std::mt19937 random(12345);
    for (int round = 0; round < 300; ++round) {
        std::string bytes = good;
        for (int k = 0; k < 4; ++k) bytes[random() % bytes.size()] = static_cast<char>(random());
        std::shared_ptr<Node> tree;
        // The result is ignored on purpose: the changed bytes may lie in stream content, where the
        // file still decodes. The call just has to return.
        DecodeCompoundFile(bytes, tree);
    }
}

// A child process rewrites the store under a file-size limit, so the rewrite stops half-way
// through writing the new file: killed by the signal, or seeing the write fail.
TEST_F(CompoundStorageTest, InterruptedRewriteLeavesThePreviousFile) {
    {
        auto root = Storage::CreateFile(Path("store"), kRW);
        root->SetClass(kRootClass);
        root->CreateStream("Keep", kRW)->WriteAll("old content");
    }
    const std::string before = ReadFile(Path("store"));
    // The killed round comes first and leaves a file behind, which the loop's end removes so that
    // the second round's count starts from the store alone.
    for (bool killed : {true, false}) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            auto root = Storage::OpenFile(Path("store"), kRW);
            if (!root) _exit(2);
            // Handles kept open: releasing them would write the file before the limit is set.
            auto keep = root->OpenStream("Keep", kRW);
            keep->WriteAll("new content");
            auto payload = root->CreateStream("Payload", kRW);
            payload->WriteAll(Pattern(200000, 3));
            // Exceeding the limit raises SIGXFSZ. Its default action ends the process in the
            // middle of the write; when it is ignored, the write call returns an error that Commit
            // has to report.
            signal(SIGXFSZ, killed ? SIG_DFL : SIG_IGN);
            // 65536 bytes is well below the 200000 of the payload, so the limit is reached inside
            // the new file.
            rlimit limit{65536, 65536};
            setrlimit(RLIMIT_FSIZE, &limit);
            Error e = root->Commit();
            // _exit skips the exit handlers and stream buffers copied from the parent. Code 0
            // means the expected error, 3 another result and 2 that the store did not open.
            _exit(e == Error::MediumFull ? 0 : 3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        if (killed) {
            ASSERT_TRUE(WIFSIGNALED(status)) << status;
            EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
            EXPECT_EQ(FileCount(), 2u);  // the half-written temporary file stays beside the store
        } else {
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0);
            EXPECT_EQ(FileCount(), 1u);  // the failed write cleaned up after itself
        }
        EXPECT_TRUE(ReadFile(Path("store")) == before);
        auto root = Storage::OpenFile(Path("store"), kRW);
        ASSERT_TRUE(root);
        EXPECT_EQ(root->OpenStream("Keep", kRW)->ReadAll(), "old content");
        EXPECT_EQ(root->GetClass(), kRootClass);
        // Just "Keep": nothing of "Payload" may show, although the child had already written it to
        // its own tree.
        EXPECT_EQ(root->EnumElements().size(), 1u);
        for (auto& entry : std::filesystem::directory_iterator(m_dir))
            if (entry.path().filename() != "store") std::filesystem::remove(entry.path());
    }
}

// An independent reader sees what we wrote.
TEST_F(CompoundStorageTest, IndependentReaderSeesOurTree) {
    std::map<std::string, std::string> expected;
    {
        auto root = Storage::CreateFile(Path("ours.korvo"), kRW);
        expected = WriteSampleTree(*root);
    }
    // raise_defects makes olefile fail on potential defects instead of reading past them. The two
    // class ids are printed first, so the test can cut them off as a fixed prefix before it parses
    // the element lines.
    const char* script = R"PY(
import sys, zlib, olefile
ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_POTENTIAL)
print("root|" + ole.root.clsid)
print("docs|" + ole.getclsid("Docs"))
for path in ole.listdir(streams=True, storages=True):
    name = "/".join(path)
    if ole.get_type(path) == olefile.STGTY_STREAM:
        data = ole.openstream(path).read()
        print("%s|2|%d|%d" % (name, len(data), zlib.crc32(data)))
    else:
        print("%s|1|0|0" % name)
)PY";
    WriteFile(Path("read.py"), script);
    int status = 0;
    // The encoding is set because the tree has Chinese names, which Python might not be able to
    // print in the test's locale.
    std::string out = Run("PYTHONIOENCODING=utf-8 /usr/bin/python3 " + Path("read.py") + " " + Path("ours.korvo"), status);
    ASSERT_EQ(status, 0) << out;
    std::string want = "root|" + GuidText(kRootClass) + "\ndocs|" + GuidText(kInnerClass) + "\n";
    std::map<std::string, std::string> seen;
    // The min keeps substr from throwing when the output is shorter than the expected prefix; the
    // comparison below then reports the difference.
    std::istringstream lines(out.substr(std::min(out.size(), want.size())));
    for (std::string line; std::getline(lines, line);) {
        // Splits at the first bar, leaving "type|size|crc32" as the value, just as WriteSampleTree
        // has it. In a line without a bar, bar + 1 wraps to 0 and the whole line becomes key and
        // value, which shows up as a mismatch.
        size_t bar = line.find('|');
        seen[line.substr(0, bar)] = line.substr(bar + 1);
    }
    EXPECT_EQ(out.substr(0, want.size()), want);
    EXPECT_EQ(seen, expected);
    // libgsf's reader agrees on a stream's bytes.
    std::string cat = Run("gsf cat " + Path("ours.korvo") + " Docs/S4097 2>&1", status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(cat == Pattern(4097, 7)) << cat.size();
}

// We read what an independent writer made, and can change it.
TEST_F(CompoundStorageTest, ReadsAndRewritesAnIndependentWritersFile) {
    std::filesystem::create_directories(m_dir / "in" / "sub");
    WriteFile(Path("in/hello.txt"), "hello\n");
    WriteFile(Path("in/sub/big.bin"), Pattern(10000, 9));
    WriteFile(Path("in/sub/tiny"), "t");
    int status = 0;
    // Run from inside "in", so that the names are stored relative to it and not with the scratch
    // folder's path.
    std::string out = Run("cd " + Path("in") + " && gsf createole " + Path("gsf.ole") + " hello.txt sub 2>&1", status);
    ASSERT_EQ(status, 0) << out;

    auto root = Storage::OpenFile(Path("gsf.ole"), kRW);
    ASSERT_TRUE(root);
    std::map<std::string, std::string> got;
    Listing(*root, "", got);
    std::map<std::string, std::string> want = {
        {"hello.txt", "2|6|" + std::to_string(Crc32("hello\n"))},
        {"sub", "1|0|0"},
        {"sub/big.bin", "2|10000|" + std::to_string(Crc32(Pattern(10000, 9)))},
        {"sub/tiny", "2|1|" + std::to_string(Crc32("t"))},
    };
    EXPECT_EQ(got, want);
    // The temporaries end with this statement, and the reset below closes the file before gsf
    // looks at it.
    root->OpenStorage("SUB", kRW)->CreateStream("added", kRW)->WriteAll("ours");
    root.reset();
    std::string listing = Run("gsf list " + Path("gsf.ole") + " 2>&1", status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(listing.find("sub/added"), std::string::npos) << listing;
    // The old stream must still be listed: changing the file rewrites what the other writer put
    // there as well.
    EXPECT_NE(listing.find("sub/big.bin"), std::string::npos) << listing;
}
