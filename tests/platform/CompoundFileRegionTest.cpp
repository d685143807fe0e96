// Stream contents that lie in files: set from a region of a file, or left in the file a store was
// opened from. They must write the very bytes the same contents write from memory, behave like them,
// and stay out of memory.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>

#include "platform/CompoundStorage.h"
#include "tests/platform/StorageTestUtil.h"

using namespace Stg;

namespace {

constexpr uint32_t kRW = ReadWrite | ShareExclusive;

uint32_t Checksum(std::string_view s) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : s) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

uint32_t Get32(const std::string& s, size_t at) {
    uint32_t v;
    std::memcpy(&v, s.data() + at, 4);
    return v;
}
void Put32(std::string& s, size_t at, uint32_t v) { std::memcpy(s.data() + at, &v, 4); }

// The file's bytes with the time stamps of its storages cleared: two stores made one after the other
// differ in nothing else.
std::string WithoutTimes(std::string bytes) {
    if (bytes.size() < 512) return bytes;
    for (size_t at = (size_t(Get32(bytes, 48)) + 1) * 512; at + 128 <= bytes.size(); at += 128) {
        const uint8_t type = static_cast<uint8_t>(bytes[at + 66]);
        if (type == 0) break;
        if (type == 1 || type == 5) std::memset(bytes.data() + at + 100, 0, 16);
    }
    return bytes;
}

// The descriptors this process has open.
size_t OpenDescriptors() {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

uint64_t BytesRead() { return FileIo().bytesRead; }
uint64_t BytesCopied() { return FileIo().bytesCopied; }

// Copies go through the buffer (not the kernel) while it lives.
struct BufferedCopies {
    explicit BufferedCopies(bool on) { FileIo().copyFileRange = !on; }
    ~BufferedCopies() { FileIo().copyFileRange = true; }
};

// Everything of a tree, stream contents included (read from their files where they lie).
std::string Describe(const Node& node) {
    std::ostringstream out;
    std::string content(static_cast<size_t>(node.Size()), '\0');
    if (ReadContent(node, 0, content.data(), content.size()) != Error::None) content = "<unreadable>";
    out << std::string(node.name.begin(), node.name.end()) << '|' << int(node.type) << '|' << node.clsid.Data1 << '|'
        << node.stateBits << '|' << node.created << '|' << node.modified << '|' << content.size() << '|' << content
        << '{';
    for (const auto& kid : node.children) out << Describe(*kid) << ',';
    out << '}';
    return out.str();
}

}  // namespace

class CompoundFileRegionTest : public ScratchFolder {
protected:
    // Writes 'prefix' + 'content' + 'suffix' to a file of the folder and returns it open for reading.
    int Source(const std::string& name, const std::string& prefix, const std::string& content,
               const std::string& suffix = "tail") {
        WriteFile(Path(name), prefix + content + suffix);
        int fd = open(Path(name).c_str(), O_RDONLY | O_CLOEXEC);
        EXPECT_GE(fd, 0);
        return fd;
    }
};

// A store whose stream is set from a file region is the very file the same content makes from memory,
// whichever way the bytes are copied. A content below the mini-stream cut-off is read at once (it goes
// to the mini stream, which is made in memory); from the cut-off on, nothing of it is read.
TEST_F(CompoundFileRegionTest, ContentFromAFileWritesTheBytesOfTheSameContentFromMemory) {
    const size_t sizes[] = {0, 100, 4095, 4096, 5000, (3u << 20) + 7};
    for (bool buffered : {false, true}) {
        BufferedCopies copies(buffered);
        for (size_t size : sizes) {
            const std::string what = std::to_string(size) + (buffered ? " through the buffer" : " by the kernel");
            const std::string content = Pattern(size, static_cast<unsigned>(size));
            const std::string other = Pattern(70000, 5);  // a second stream from memory, after it
            {
                auto root = Storage::CreateFile(Path("memory"), kRW | Create);
                auto doc = root->CreateStorage("Doc", kRW);
                ASSERT_EQ(doc->CreateStream("Content", kRW)->WriteAll(content), Error::None);
                ASSERT_EQ(doc->CreateStream("Other", kRW)->WriteAll(other), Error::None);
            }
            const int fd = Source("source", Pattern(1234, 1), content);
            const uint64_t readBefore = BytesRead(), copiedBefore = BytesCopied();
            {
                auto root = Storage::CreateFile(Path("region"), kRW | Create);
                auto doc = root->CreateStorage("Doc", kRW);
                auto stream = doc->CreateStream("Content", kRW);
                ASSERT_EQ(stream->SetContentFromFile(fd, 1234, size), Error::None) << what;
                close(fd);  // the store has a descriptor of its own
                EXPECT_EQ(stream->GetSize(), size) << what;
                EXPECT_EQ(stream->Tell(), size) << what;
                ASSERT_EQ(doc->CreateStream("Other", kRW)->WriteAll(other), Error::None);
            }
            const bool inFile = size >= kMiniStreamCutoff;
            EXPECT_EQ(BytesRead() - readBefore, inFile ? 0u : size) << what;
            EXPECT_EQ(BytesCopied() - copiedBefore, inFile ? size : 0u) << what;
            const std::string expected = WithoutTimes(ReadFile(Path("memory")));
            EXPECT_TRUE(WithoutTimes(ReadFile(Path("region"))) == expected) << what;
            auto root = Storage::OpenFile(Path("region"), Read);
            ASSERT_TRUE(root) << what;
            EXPECT_TRUE(root->OpenStorage("Doc", Read)->OpenStream("Content", Read)->ReadAll() == content) << what;
        }
    }
}

// Several contents from files and from memory in one store, beside and below each other.
TEST_F(CompoundFileRegionTest, ManyContentsFromFilesLandWhereTheirBytesWouldFromMemory) {
    const size_t sizes[] = {9000, 4096, 600000, 5, 12345};
    std::string all;
    for (size_t i = 0; i < std::size(sizes); ++i) all += Pattern(sizes[i], static_cast<unsigned>(i + 20));
    const int fd = Source("source", "", all);
    for (bool fromFile : {false, true}) {
        auto root = Storage::CreateFile(Path(fromFile ? "region" : "memory"), kRW);
        auto inner = root->CreateStorage("Inner", kRW);
        size_t at = 0;
        for (size_t i = 0; i < std::size(sizes); ++i) {
            Storage& parent = i % 2 ? *inner : *root;
            auto stream = parent.CreateStream("S" + std::to_string(i), kRW);
            if (fromFile)
                ASSERT_EQ(stream->SetContentFromFile(fd, at, sizes[i]), Error::None);
            else
                ASSERT_EQ(stream->WriteAll(all.substr(at, sizes[i])), Error::None);
            at += sizes[i];
        }
    }
    close(fd);
    EXPECT_TRUE(WithoutTimes(ReadFile(Path("region"))) == WithoutTimes(ReadFile(Path("memory"))));
}

TEST_F(CompoundFileRegionTest, ContentFromAFileRefusesWhatItCannotReferTo) {
    const int fd = Source("source", "", Pattern(10000, 3), "");
    const int writeOnly = open(Path("source").c_str(), O_WRONLY | O_CLOEXEC);
    const int folder = open(m_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    auto root = Storage::CreateFile(Path("store"), kRW);
    root->CreateStream("S", kRW)->WriteAll("before");
    struct Case {
        const char* what;
        int fd;
        uint64_t offset, size;
        Error result;
    } cases[] = {
        {"no descriptor", -1, 0, 5000, Error::InvalidParameter},
        {"a folder", folder, 0, 5000, Error::InvalidParameter},
        {"past the end", fd, 5001, 5000, Error::InvalidParameter},
        {"an offset past the end", fd, 20000, 0, Error::InvalidParameter},
        {"beyond 32 bits", fd, 0, 0x100000000ull, Error::MediumFull},
        {"the whole file", fd, 0, 10000, Error::None},
        {"its end", fd, 10000, 0, Error::None},
        {"a write-only descriptor of a readable file", writeOnly, 0, 5000, Error::None},
        {"a small part through a write-only descriptor", writeOnly, 9000, 100, Error::None},
    };
    for (const Case& c : cases) {
        auto stream = root->OpenStream("S", kRW);
        EXPECT_EQ(stream->SetContentFromFile(c.fd, c.offset, c.size), c.result) << c.what;
        if (c.result != Error::None) {
            EXPECT_EQ(stream->ReadAll(), "before") << c.what;  // a refusal changes nothing
        } else {
            EXPECT_TRUE(stream->ReadAll() == Pattern(10000, 3).substr(c.offset, c.size)) << c.what;
            stream->WriteAll("before");
        }
    }
    auto readOnly = root->OpenStream("S", Read | ShareExclusive);
    EXPECT_EQ(readOnly->SetContentFromFile(fd, 0, 5000), Error::AccessDenied);
    close(fd);
    close(writeOnly);
    close(folder);
}

// The store keeps one descriptor for a file, closed when nothing refers to the file any more; the
// file may be closed and unlinked by its maker meanwhile.
TEST_F(CompoundFileRegionTest, TheFileIsKeptWhileReferredToAndClosedAfterwards) {
    const std::string content = Pattern(50000, 4);
    const size_t before = OpenDescriptors();
    {
        const int fd = Source("source", "", content);
        auto root = Storage::CreateFile(Path("store"), kRW);
        {
            auto original = root->CreateStorage("Original", kRW);
            ASSERT_EQ(original->CreateStream("A", kRW)->SetContentFromFile(fd, 0, content.size()), Error::None);
            ASSERT_EQ(original->CopyTo(*root->CreateStorage("Copy", kRW)), Error::None);  // shares the file
        }
        close(fd);
        ASSERT_EQ(unlink(Path("source").c_str()), 0);
        EXPECT_EQ(OpenDescriptors(), before + 2);  // the store's own file and the source
        ASSERT_EQ(root->Commit(), Error::None);
        EXPECT_TRUE(root->OpenStorage("Copy", Read)->OpenStream("A", Read)->ReadAll() == content);
        ASSERT_EQ(root->OpenStorage("Original", kRW)->OpenStream("A", kRW)->WriteAll("replaced"), Error::None);
        EXPECT_EQ(OpenDescriptors(), before + 2);  // the copy still refers to it
        ASSERT_EQ(root->DestroyElement("Copy"), Error::None);
        EXPECT_EQ(OpenDescriptors(), before + 1);
    }
    EXPECT_EQ(OpenDescriptors(), before);
    auto root = Storage::OpenFile(Path("store"), Read);
    EXPECT_EQ(root->OpenStorage("Original", Read)->OpenStream("A", Read)->ReadAll(), "replaced");
}

// A stream of an opened store that is left alone is written into the new file as it was, and the old
// file, replaced by the rename, stays readable through the stream.
TEST_F(CompoundFileRegionTest, AnOpenedStreamLeftAloneIsCopiedAndItsOldFileStaysReadable) {
    const std::string big = Pattern(1000000, 8), inner = Pattern(5000, 9);
    for (const char* name : {"store", "expected"}) {
        auto root = Storage::CreateFile(Path(name), kRW);
        root->CreateStream("Big", kRW)->WriteAll(big);
        root->CreateStorage("Dir", kRW)->CreateStream("Inner", kRW)->WriteAll(inner);
        root->CreateStream("Note", kRW)->WriteAll(name == std::string("store") ? "old" : "a new note");
    }
    struct stat old;
    ASSERT_EQ(stat(Path("store").c_str(), &old), 0);
    const uint64_t readBefore = BytesRead();
    auto root = Storage::OpenFile(Path("store"), kRW);
    ASSERT_TRUE(root);
    EXPECT_LT(BytesRead() - readBefore, 20000u);  // the structure only (a FAT of 8 kB)
    auto kept = root->OpenStream("Big", Read);
    const uint64_t copiedBefore = BytesCopied();
    ASSERT_EQ(root->OpenStream("Note", kRW)->WriteAll("a new note"), Error::None);
    ASSERT_EQ(root->Commit(), Error::None);
    EXPECT_EQ(BytesCopied() - copiedBefore, big.size() + inner.size());
    EXPECT_LT(BytesRead() - readBefore, 20000u);

    struct stat now;
    ASSERT_EQ(stat(Path("store").c_str(), &now), 0);
    EXPECT_NE(now.st_ino, old.st_ino);  // replaced
    EXPECT_TRUE(WithoutTimes(ReadFile(Path("store"))) == WithoutTimes(ReadFile(Path("expected"))));
    // Read from the old file, which has no name any more.
    std::string read(big.size(), '\0');
    ASSERT_EQ(kept->Seek(1000, SeekOrigin::Begin), Error::None);
    ASSERT_EQ(kept->Read(read.data() + 1000, read.size()), big.size() - 1000);
    ASSERT_EQ(kept->Seek(0, SeekOrigin::Begin), Error::None);
    ASSERT_EQ(kept->Read(read.data(), 1000), 1000u);
    EXPECT_TRUE(read == big);
    // A second write copies from the old file again.
    ASSERT_EQ(root->OpenStream("Note", kRW)->WriteAll("a third note"), Error::None);
    kept.reset();
    root.reset();
    root = Storage::OpenFile(Path("store"), Read);
    EXPECT_TRUE(root->OpenStream("Big", Read)->ReadAll() == big);
    EXPECT_EQ(root->OpenStream("Note", Read)->ReadAll(), "a third note");
}

// A copy of an opened stream in another store refers to the first store's file but holds no lock on
// it: the first store can be opened for writing again once it is released.
TEST_F(CompoundFileRegionTest, CopiesInAnotherStoreKeepNoLockOnTheFile) {
    const std::string big = Pattern(300000, 10);
    Storage::CreateFile(Path("a"), kRW)->CreateStream("Big", kRW)->WriteAll(big);
    auto b = Storage::CreateFile(Path("b"), kRW);
    {
        auto a = Storage::OpenFile(Path("a"), kRW);
        ASSERT_TRUE(a);
        ASSERT_EQ(a->CopyTo(*b), Error::None);
    }
    Error e = Error::None;
    auto again = Storage::OpenFile(Path("a"), kRW, &e);
    EXPECT_TRUE(again) << static_cast<int32_t>(e);
    again.reset();
    b.reset();
    EXPECT_TRUE(Storage::OpenFile(Path("b"), Read)->OpenStream("Big", Read)->ReadAll() == big);
}

// What can be done with a stream gives the same results, and the same file, whether its content is in
// memory, set from a file or left in the file the store was opened from.
TEST_F(CompoundFileRegionTest, StreamsInFilesBehaveLikeStreamsInMemory) {
    constexpr size_t N = 10000;  // sectors of its own, and not a whole number of them
    const std::string content = Pattern(N, 11);
    using Log = std::ostringstream;
    const auto read = [](Stream& s, size_t count, Log& log) {
        std::string buffer(count, '\0');
        const size_t n = s.Read(buffer.data(), count);
        log << "read " << n << ' ' << Checksum(std::string_view(buffer).substr(0, n)) << " at " << s.Tell() << "; ";
    };
    const auto seek = [](Stream& s, int64_t offset, SeekOrigin origin, Log& log) {
        uint64_t position = 0;
        log << "seek " << static_cast<int32_t>(s.Seek(offset, origin, &position)) << ' ' << position << "; ";
    };
    const auto write = [](Stream& s, std::string_view bytes, Log& log) {
        log << "write " << static_cast<int32_t>(s.Write(bytes.data(), bytes.size())) << " at " << s.Tell() << "; ";
    };
    const auto size = [](Stream& s, uint64_t to, Log& log) {
        log << "size " << static_cast<int32_t>(s.SetSize(to)) << ' ' << s.GetSize() << ' ' << s.Stat().size << "; ";
    };
    const auto all = [](Stream& s, Log& log) {
        const std::string bytes = s.ReadAll();
        log << "all " << bytes.size() << ' ' << Checksum(bytes) << " at " << s.Tell() << "; ";
    };
    struct Case {
        const char* what;
        std::function<void(Stream&, Storage& root, Storage& doc, Log&)> run;
    };
    const Case cases[] = {
        {"reads and seeks",
         [&](Stream& s, Storage&, Storage&, Log& log) {
             read(s, 100, log);
             seek(s, 4000, SeekOrigin::Begin, log);
             read(s, 200, log);
             seek(s, -50, SeekOrigin::Current, log);
             read(s, 1000, log);
             seek(s, -10, SeekOrigin::End, log);
             read(s, 100, log);
             read(s, 100, log);
             seek(s, -1, SeekOrigin::Begin, log);
             seek(s, 20000, SeekOrigin::Begin, log);
             read(s, 100, log);
             seek(s, 0, SeekOrigin::Begin, log);
             read(s, N, log);
             all(s, log);
         }},
        {"overwrites inside",
         [&](Stream& s, Storage&, Storage&, Log& log) {
             seek(s, 5000, SeekOrigin::Begin, log);
             write(s, "hello", log);
             read(s, 10, log);
             all(s, log);
         }},
        {"overwrites the start",
         [&](Stream& s, Storage&, Storage&, Log& log) {
             write(s, "Q", log);
             all(s, log);
         }},
        {"overwrites across the end",
         [&](Stream& s, Storage&, Storage&, Log& log) {
             seek(s, -3, SeekOrigin::End, log);
             write(s, "abcdef", log);
             all(s, log);
         }},
        {"writes past the end",
         [&](Stream& s, Storage&, Storage&, Log& log) {
             seek(s, N + 100, SeekOrigin::Begin, log);
             write(s, "xy", log);
             seek(s, N - 4, SeekOrigin::Begin, log);
             read(s, 200, log);
         }},
        {"writes nothing",
         [&](Stream& s, Storage&, Storage&, Log& log) {
             write(s, "", log);
             all(s, log);
         }},
        {"cut, still in sectors, then read and written past",
         [&](Stream& s, Storage&, Storage&, Log& log) {
             size(s, 8000, log);
             seek(s, 7990, SeekOrigin::Begin, log);
             read(s, 100, log);
             seek(s, 0, SeekOrigin::End, log);
             write(s, "z", log);
             all(s, log);
         }},
        {"cut to the cut-off",
         [&](Stream& s, Storage&, Storage&, Log& log) {
             size(s, 4096, log);
             all(s, log);
         }},
        {"cut below the cut-off",
         [&](Stream& s, Storage&, Storage&, Log& log) {
             size(s, 4095, log);
             all(s, log);
         }},
        {"cut short",
         [&](Stream& s, Storage&, Storage&, Log& log) {
             size(s, 100, log);
             all(s, log);
         }},
        {"cut to nothing",
         [&](Stream& s, Storage&, Storage&, Log& log) {
             size(s, 0, log);
             all(s, log);
         }},
        {"cut twice",
         [&](Stream& s, Storage&, Storage&, Log& log) {
             size(s, 9000, log);
             size(s, 5000, log);
             seek(s, 4990, SeekOrigin::Begin, log);
             read(s, 100, log);
         }},
        {"extended",
         [&](Stream& s, Storage&, Storage&, Log& log) {
             size(s, 20000, log);
             seek(s, N - 5, SeekOrigin::Begin, log);
             read(s, 10, log);
             all(s, log);
         }},
        {"set to its own size", [&](Stream& s, Storage&, Storage&, Log& log) { size(s, N, log); }},
        {"replaced by a shorter content",
         [&](Stream& s, Storage&, Storage&, Log& log) {
             log << static_cast<int32_t>(s.WriteAll(Pattern(5000, 12)));
             all(s, log);
         }},
        {"replaced by nothing",
         [&](Stream& s, Storage&, Storage&, Log& log) {
             log << static_cast<int32_t>(s.WriteAll(""));
             all(s, log);
         }},
        {"copied within the store, then the original changed",
         [&](Stream& s, Storage& root, Storage& doc, Log& log) {
             auto copy = root.CreateStorage("Copy", kRW);
             log << static_cast<int32_t>(doc.CopyTo(*copy));
             write(s, "changed", log);
             auto copied = copy->OpenStream("S", kRW);
             all(*copied, log);
             seek(*copied, 9000, SeekOrigin::Begin, log);
             write(*copied, "its own change", log);
             all(*copied, log);
             all(s, log);
         }},
        {"copied into another store",
         [&](Stream& s, Storage& root, Storage&, Log& log) {
             {
                 auto other = Storage::CreateFile(Path("other"), kRW | Create);
                 log << static_cast<int32_t>(root.CopyTo(*other));
             }
             auto other = Storage::OpenFile(Path("other"), Read);
             all(*other->OpenStorage("Doc", Read)->OpenStream("S", Read), log);
             log << Checksum(WithoutTimes(ReadFile(Path("other"))));
         }},
    };
    enum Origin { InMemory, SetFromAFile, OpenedFromTheStore };
    for (const Case& c : cases) {
        std::string logs[3], files[3];
        for (Origin origin : {InMemory, SetFromAFile, OpenedFromTheStore}) {
            const std::string what = std::string(c.what) + " (" + std::to_string(origin) + ")";
            const std::string path = Path("store" + std::to_string(origin));
            auto root = Storage::CreateFile(path, kRW | Create);
            auto doc = root->CreateStorage("Doc", kRW);
            {
                auto stream = doc->CreateStream("S", kRW);
                if (origin == SetFromAFile) {
                    const int fd = Source("source", "0123456789", content);
                    ASSERT_EQ(stream->SetContentFromFile(fd, 10, N), Error::None) << what;
                    close(fd);
                } else {
                    ASSERT_EQ(stream->WriteAll(content), Error::None) << what;
                }
            }
            if (origin == OpenedFromTheStore) {
                doc.reset();
                root.reset();
                const uint64_t readBefore = BytesRead();
                root = Storage::OpenFile(path, kRW);
                ASSERT_TRUE(root) << what;
                doc = root->OpenStorage("Doc", kRW);
                ASSERT_LT(BytesRead() - readBefore, 2048u) << what << ": not in its file";
            }
            {
                auto stream = doc->OpenStream("S", kRW);
                Log log;
                c.run(*stream, *root, *doc, log);
                logs[origin] = log.str();
            }
            doc.reset();
            root.reset();
            files[origin] = WithoutTimes(ReadFile(path));
        }
        EXPECT_EQ(logs[SetFromAFile], logs[InMemory]) << c.what;
        EXPECT_EQ(logs[OpenedFromTheStore], logs[InMemory]) << c.what;
        EXPECT_TRUE(files[SetFromAFile] == files[InMemory]) << c.what;
        EXPECT_TRUE(files[OpenedFromTheStore] == files[InMemory]) << c.what;
    }
}

// A file from elsewhere may lay a stream's sectors out of order: such a stream is read into memory, and
// the store is written as ever.
TEST_F(CompoundFileRegionTest, AStreamWhoseSectorsAreOutOfOrderIsReadIntoMemory) {
    const std::string a = Pattern(5000, 13), b = Pattern(6000, 14);
    for (const char* name : {"in order", "expected"}) {
        auto root = Storage::CreateFile(Path(name), kRW);
        root->CreateStream("A", kRW)->WriteAll(a);
        root->CreateStream("B", kRW)->WriteAll(b);
        root->CreateStream("Note", kRW)->WriteAll(name == std::string("expected") ? "new" : "old");
    }
    // Sectors 3 and 4 of A's chain swap places in the file and in the chain: the same content.
    std::string file = ReadFile(Path("in order"));
    const uint32_t dirStart = Get32(file, 48);
    const size_t entryA = (dirStart + 1) * 512 + 128 * 1;  // the root's children come in name order
    ASSERT_EQ(file[entryA], 'A');
    const uint32_t first = Get32(file, entryA + 116);
    const size_t fat = (size_t(Get32(file, 76)) + 1) * 512;
    const uint32_t s3 = first + 3, s4 = first + 4;
    ASSERT_EQ(Get32(file, fat + 4 * (s3 - 1)), s3);
    std::string sector3 = file.substr((s3 + 1) * 512, 512);
    file.replace((s3 + 1) * 512, 512, file.substr((s4 + 1) * 512, 512));
    file.replace((s4 + 1) * 512, 512, sector3);
    Put32(file, fat + 4 * (s3 - 1), s4);
    Put32(file, fat + 4 * s4, s3);
    Put32(file, fat + 4 * s3, s4 + 1);
    WriteFile(Path("out of order"), file);

    uint64_t read[2];
    for (const char* name : {"in order", "out of order"}) {
        const uint64_t before = BytesRead();
        auto root = Storage::OpenFile(Path(name), kRW);
        ASSERT_TRUE(root) << name;
        read[name == std::string("out of order")] = BytesRead() - before;
        EXPECT_TRUE(root->OpenStream("A", Read)->ReadAll() == a) << name;
        EXPECT_TRUE(root->OpenStream("B", Read)->ReadAll() == b) << name;
        ASSERT_EQ(root->OpenStream("Note", kRW)->WriteAll("new"), Error::None);
    }
    EXPECT_EQ(read[1] - read[0], 5120u);  // A's sectors, read at the opening
    const std::string expected = WithoutTimes(ReadFile(Path("expected")));
    EXPECT_TRUE(WithoutTimes(ReadFile(Path("in order"))) == expected);
    EXPECT_TRUE(WithoutTimes(ReadFile(Path("out of order"))) == expected);
}

// Decoding an open file accepts and refuses exactly what decoding its bytes does, and gives the same
// tree: good files, files broken on purpose and files damaged at random in their structure.
TEST_F(CompoundFileRegionTest, DecodingAnOpenFileGivesWhatDecodingItsBytesGives) {
    const auto tree = [](std::vector<size_t> sizes) {
        auto root = std::make_shared<Node>();
        root->type = ElementType::Root;
        auto storage = std::make_shared<Node>();
        storage->name = u"Dir";
        storage->clsid.Data1 = 7;
        root->children.push_back(storage);
        for (size_t i = 0; i < sizes.size(); ++i) {
            auto n = std::make_shared<Node>();
            n->type = ElementType::Stream;
            n->name = u"S" + std::u16string(1, char16_t(u'A' + i));
            n->data = Pattern(sizes[i], static_cast<unsigned>(i));
            (i % 2 ? storage : root)->children.push_back(n);
        }
        const auto byName = [](const auto& a, const auto& b) { return CompareNames(a->name, b->name) < 0; };
        std::sort(root->children.begin(), root->children.end(), byName);
        std::sort(storage->children.begin(), storage->children.end(), byName);
        return EncodeCompoundFile(*root);
    };
    const std::string good = tree({5000, 100, 4096, 70000, 0, 3000});
    std::vector<std::pair<std::string, std::string>> files = {
        {"good", good},
        {"a FAT beyond the header", tree({4000000, 4000000})},
        {"many mini streams", tree(std::vector<size_t>(40, 100))},
        {"empty", tree({})},
        {"too short", good.substr(0, 300)},
        {"sectors cut off", good.substr(0, good.size() - 2048)},
        {"the last sector cut short", good.substr(0, good.size() - 100)},
    };
    const uint32_t dirStart = Get32(good, 48);
    const size_t dir = (dirStart + 1) * 512, fat = (size_t(Get32(good, 76)) + 1) * 512;
    const auto changed = [&](size_t at, uint32_t v) {
        std::string s = good;
        Put32(s, at, v);
        return s;
    };
    // Entries: 0 the root, then its children in name order (SA of 5000 bytes, SC of 4096, SE, Dir), then Dir's.
    files.push_back({"two streams on one chain", changed(dir + 128 * 2 + 116, Get32(good, dir + 128 * 1 + 116))});
    files.push_back({"a stream over the directory", changed(dir + 128 * 2 + 116, dirStart)});
    files.push_back({"a stream longer than its chain", changed(dir + 128 * 2 + 120, 900000)});
    files.push_back({"a chain that loops", changed(fat + 4 * (Get32(good, dir + 128 * 2 + 116) + 2), Get32(good, dir + 128 * 2 + 116))});
    files.push_back({"a chain leaving the file", changed(fat + 4 * (Get32(good, dir + 128 * 2 + 116) + 2), 0x00FFFFFF)});
    files.push_back({"the directory chain loops", changed(fat + 4 * dirStart, dirStart)});
    files.push_back({"a FAT count beyond the file", changed(44, 5000)});
    std::mt19937 random(4321);
    for (int round = 0; round < 300; ++round) {
        std::string bytes = good;
        for (int k = 0; k < 4; ++k) {
            // Within the header and directory, or within the FAT at the end: the structure.
            const size_t at = random() % 2 ? random() % (dir + 1024) : fat + random() % (good.size() - fat);
            bytes[at] = static_cast<char>(random());
        }
        files.push_back({"damaged at random " + std::to_string(round), bytes});
    }
    size_t refused = 0;
    for (const auto& [what, bytes] : files) {
        std::shared_ptr<Node> fromBytes, fromFile;
        const Error expected = DecodeCompoundFile(bytes, fromBytes);
        std::filesystem::remove(Path("file"));  // not truncated: the file system would flush it at each
        WriteFile(Path("file"), bytes);
        const int fd = open(Path("file").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        std::shared_ptr<const SharedFile> file = SharedFile::Share(fd);
        close(fd);
        ASSERT_TRUE(file);
        EXPECT_EQ(DecodeCompoundFile(file, fromFile), expected) << what;
        refused += expected != Error::None;
        if (expected != Error::None) {
            EXPECT_EQ(fromFile, nullptr) << what;
            continue;
        }
        ASSERT_TRUE(fromFile) << what;
        EXPECT_TRUE(Describe(*fromFile) == Describe(*fromBytes)) << what;
    }
    EXPECT_GT(refused, 100u);  // the damage reached the structure (268 of the 314 files are refused)
}

// A store with a stream of 64 MB opened, a small stream rewritten: the large one goes from the old file
// to the new one without being read into memory.
TEST_F(CompoundFileRegionTest, RewritingBesideALargeStreamDoesNotReadIt) {
    constexpr size_t kChunk = 1 << 20, kChunks = 64;
    {
        std::ofstream out(Path("source"), std::ios::binary);
        for (size_t i = 0; i < kChunks; ++i) out << Pattern(kChunk, static_cast<unsigned>(i));
    }
    {
        const int fd = open(Path("source").c_str(), O_RDONLY | O_CLOEXEC);
        auto root = Storage::CreateFile(Path("store"), kRW);
        ASSERT_EQ(root->CreateStream("Large", kRW)->SetContentFromFile(fd, 0, kChunk * kChunks), Error::None);
        root->CreateStream("Small", kRW)->WriteAll("old");
        close(fd);
    }
    const uint64_t readBefore = BytesRead(), copiedBefore = BytesCopied();
    {
        auto root = Storage::OpenFile(Path("store"), kRW);
        ASSERT_TRUE(root);
        ASSERT_EQ(root->OpenStream("Small", kRW)->WriteAll("new"), Error::None);
    }
    // The structure: the FAT of 64 MB is 512 kB.
    EXPECT_LT(BytesRead() - readBefore, 600000u);
    EXPECT_EQ(BytesCopied() - copiedBefore, kChunk * kChunks);
    auto root = Storage::OpenFile(Path("store"), Read);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->OpenStream("Small", Read)->ReadAll(), "new");
    auto large = root->OpenStream("Large", Read);
    ASSERT_EQ(large->GetSize(), kChunk * kChunks);
    std::string chunk(kChunk, '\0');
    for (size_t i = 0; i < kChunks; ++i) {
        ASSERT_EQ(large->Read(chunk.data(), kChunk), kChunk);
        ASSERT_TRUE(chunk == Pattern(kChunk, static_cast<unsigned>(i))) << i;
    }
}

// Another program cuts a file short while a store refers to it (the store's own file, or a file a
// content was set from). A write of the store that needs the lost bytes fails with ReadFault, whichever
// way it copies, and leaves the store's file on the disk as it was, byte for byte, with nothing beside
// it; a read of the lost bytes fails too. A cut after the bytes the store needs loses nothing.
TEST_F(CompoundFileRegionTest, AStoreWrittenAfterItsFileWasCutShortFailsAndLeavesTheFileAsItWas) {
    constexpr size_t kBig = 300000;
    const std::string big = Pattern(kBig, 21), small = Pattern(3000, 22);  // 'small' lies in memory
    enum Where { OwnFile, OtherFile };
    struct Cut {
        const char* what;
        int64_t at;  // from the content's start in its file; -1: the file cut to nothing
        bool loses;
    };
    const Cut cuts[] = {
        {"to nothing", -1, true},
        {"at the content's start", 0, true},
        {"in its middle", kBig / 2, true},
        {"one byte short of its end", kBig - 1, true},
        {"at its end", kBig, false},
    };
    for (Where where : {OwnFile, OtherFile}) {
        for (bool buffered : {false, true}) {
            BufferedCopies copies(buffered);
            for (const Cut& cut : cuts) {
                const std::string what = std::string(where == OwnFile ? "the store's own file" : "another file") +
                                         (buffered ? ", through the buffer, " : ", by the kernel, ") + cut.what;
                SCOPED_TRACE(what);
                std::filesystem::remove(Path("store"));
                std::filesystem::remove(Path("source"));
                std::unique_ptr<Storage> root;
                std::string cutFile;
                uint64_t start = 0;
                if (where == OwnFile) {
                    {
                        auto made = Storage::CreateFile(Path("store"), kRW);
                        ASSERT_EQ(made->CreateStream("Big", kRW)->WriteAll(big), Error::None);
                        ASSERT_EQ(made->CreateStorage("Dir", kRW)->CreateStream("Small", kRW)->WriteAll(small),
                                  Error::None);
                        ASSERT_EQ(made->CreateStream("Note", kRW)->WriteAll("old"), Error::None);
                    }
                    start = ReadFile(Path("store")).find(big.substr(0, 64));
                    ASSERT_NE(start, std::string::npos);
                    root = Storage::OpenFile(Path("store"), kRW);
                    ASSERT_TRUE(root);
                    cutFile = Path("store");
                } else {
                    const int fd = Source("source", Pattern(1234, 23), big);
                    root = Storage::CreateFile(Path("store"), kRW);
                    ASSERT_EQ(root->CreateStream("Big", kRW)->SetContentFromFile(fd, 1234, kBig), Error::None);
                    close(fd);
                    ASSERT_EQ(root->CreateStorage("Dir", kRW)->CreateStream("Small", kRW)->WriteAll(small),
                              Error::None);
                    ASSERT_EQ(root->CreateStream("Note", kRW)->WriteAll("old"), Error::None);
                    ASSERT_EQ(root->Commit(), Error::None);
                    start = 1234;
                    cutFile = Path("source");
                }
                // As another program would cut it.
                ASSERT_EQ(truncate(cutFile.c_str(), cut.at < 0 ? 0 : static_cast<off_t>(start + cut.at)), 0);
                const std::string onDisk = ReadFile(Path("store"));
                const size_t files = FileCount();

                auto stream = root->OpenStream("Big", Read);
                std::string read(kBig, '\0');
                EXPECT_EQ(stream->Read(read.data(), kBig), cut.loses ? 0u : kBig);
                EXPECT_EQ(stream->Tell(), cut.loses ? 0u : kBig);
                auto note = root->OpenStream("Note", kRW);
                ASSERT_EQ(note->WriteAll("new"), Error::None);
                EXPECT_EQ(root->Commit(), cut.loses ? Error::ReadFault : Error::None);
                if (cut.loses) {
                    EXPECT_TRUE(ReadFile(Path("store")) == onDisk);
                    EXPECT_EQ(FileCount(), files);
                }
                note.reset();
                stream.reset();
                root.reset();  // writes again, and fails again
                if (cut.loses) {
                    EXPECT_TRUE(ReadFile(Path("store")) == onDisk);
                    EXPECT_EQ(FileCount(), files);
                    continue;
                }
                EXPECT_TRUE(read == big);
                auto reopened = Storage::OpenFile(Path("store"), Read);
                ASSERT_TRUE(reopened);
                EXPECT_TRUE(reopened->OpenStream("Big", Read)->ReadAll() == big);
                EXPECT_TRUE(reopened->OpenStorage("Dir", Read)->OpenStream("Small", Read)->ReadAll() == small);
                EXPECT_EQ(reopened->OpenStream("Note", Read)->ReadAll(), "new");
            }
        }
    }
}

// A content of more than 1 GiB from a file: the kernel copies a bounded amount per call (1 GiB asked for
// at most), so the copy goes on until the whole length is there. The input is a sparse file with known
// bytes at its start, in its middle and at its very end. The store, which the copy does not keep sparse
// (it costs the content's size), is made in memory (/dev/shm) where there is room, and removed as soon
// as it has been read back. (The buffer's copy, 1 MB at a time, has its loop tried by the smaller
// contents above.)
TEST_F(CompoundFileRegionTest, AContentOfMoreThan1GiBFromAFileReadsBackWhole) {
    constexpr uint64_t kSize = (1ull << 30) + 123457;
    std::string base;
    for (const std::string& folder : {std::string("/dev/shm"), m_dir.string()}) {
        struct statvfs fs;
        if (access(folder.c_str(), W_OK) == 0 && statvfs(folder.c_str(), &fs) == 0 &&
            static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize > kSize + (512ull << 20)) {
            base = folder;
            break;
        }
    }
    if (base.empty()) GTEST_SKIP() << "no folder with 1.6 GB free";
    std::string pattern = base + "/korvo-large-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    struct Remove {
        std::filesystem::path dir;
        ~Remove() { std::filesystem::remove_all(dir); }
    } removeAfterwards{dir};

    const std::string source = (dir / "source").string(), store = (dir / "store").string();
    const int fd = open(source.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, static_cast<off_t>(kSize)), 0);
    const std::pair<uint64_t, std::string> marks[] = {
        {0, "the content's first bytes"},
        {kSize / 2 - 3, "in the middle"},
        {kSize - 19, "its very last bytes"},
    };
    for (const auto& [at, bytes] : marks)
        ASSERT_EQ(pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(at)), static_cast<ssize_t>(bytes.size()));
    const std::string after = Pattern(5000, 24);

    const uint64_t copiedBefore = BytesCopied();
    {
        // The handles stay open until the commit: each release of a changed one writes the store.
        auto root = Storage::CreateFile(store, kRW | Create);
        ASSERT_TRUE(root);
        auto large = root->CreateStream("Large", kRW);
        ASSERT_EQ(large->SetContentFromFile(fd, 0, kSize), Error::None);
        auto next = root->CreateStream("Next", kRW);  // its sectors follow
        ASSERT_EQ(next->WriteAll(after), Error::None);
        ASSERT_EQ(root->Commit(), Error::None);
    }
    EXPECT_EQ(BytesCopied() - copiedBefore, kSize);
    {
        auto root = Storage::OpenFile(store, Read);
        ASSERT_TRUE(root);
        EXPECT_TRUE(root->OpenStream("Next", Read)->ReadAll() == after);
        auto large = root->OpenStream("Large", Read);
        ASSERT_EQ(large->GetSize(), kSize);
        constexpr size_t kChunk = 8 << 20;
        std::string chunk(kChunk, '\0'), expected(kChunk, '\0');
        size_t wrong = 0;
        for (uint64_t at = 0; at < kSize; at += kChunk) {
            const size_t n = static_cast<size_t>(std::min<uint64_t>(kChunk, kSize - at));
            ASSERT_EQ(large->Read(chunk.data(), n), n) << at;
            std::fill(expected.begin(), expected.end(), '\0');
            for (const auto& [markAt, bytes] : marks)
                for (size_t i = 0; i < bytes.size(); ++i)
                    if (markAt + i >= at && markAt + i < at + n) expected[markAt + i - at] = bytes[i];
            wrong += std::memcmp(chunk.data(), expected.data(), n) != 0;
        }
        EXPECT_EQ(wrong, 0u);
        std::string last(100, '\0');
        ASSERT_EQ(large->Seek(-19, SeekOrigin::End), Error::None);
        ASSERT_EQ(large->Read(last.data(), last.size()), 19u);
        last.resize(19);
        EXPECT_EQ(last, "its very last bytes");
    }
    std::filesystem::remove(store);
    close(fd);
}
