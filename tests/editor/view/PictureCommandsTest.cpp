#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/log.h>

#include "../shapes/closed/ClosedShapeTestUtil.h"
#include "ViewTestUtil.h"
#include "attributes/records/PenAndBrush.h"
#include "editor/model/DrawCombo.h"
#include "editor/shapes/closed/DrawEllipse.h"
#include "editor/shapes/closed/DrawRect.h"
#include "editor/shapes/lines/DrawPencil.h"
#include "editor/view/PictureCommands.h"
#include "platform/IconImage.h"

using namespace PictureCommands;

namespace {

int* s_failedChecks = nullptr;  // counts the toolkit's failed checks while set

class PictureCommandsTest : public ViewTest {
protected:
    // A picture file of w x h in one colour.
    std::string PictureFile(int w, int h, const std::string& name = "picture.png") {
        Gdiplus::Bitmap b(w, h);
        {
            Gdiplus::Graphics g(&b);
            g.Clear(Gdiplus::Color(0xFF20A040));
        }
        CLSID png;
        EXPECT_GE(GetEncoderClsid(L"image/png", &png), 0);
        const std::string path = Path(name);
        EXPECT_EQ(b.Save(path.c_str(), &png), Gdiplus::Ok);
        return path;
    }
    // A red 50 x 30 rectangle at (10, 20), selected. A test rectangle paints no outline: its line
    // record says so, as the export sizes strokes from it.
    TestRect* SelectedRect() {
        TestRect* r = AddRect(10, 20, 50, 30, 0xFFFF0000);
        r->m_line.Edit().SetLineStyle(0);
        Layer()->ClearSelection();
        Layer()->AddToSelection(r);
        return r;
    }
    static wxImage Load(const std::string& path) {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
        wxLogNull quiet;
        return wxImage(wxString::FromUTF8(path));
    }
    static uint32_t Rgb(const wxImage& img, int x, int y) {
        return (uint32_t(img.GetRed(x, y)) << 16) | (uint32_t(img.GetGreen(x, y)) << 8) | img.GetBlue(x, y);
    }
    // The picture the export writes for the settings (not valid when it writes none).
    wxImage Exported(const ExportSettings& s, const std::string& name) {
        const std::string path = Path(name);
        EXPECT_EQ(ExportPicture(*m_doc, s, path), ExportResult::Written);
        return Load(path);
    }
    static bool Dark(const wxImage& img, int x, int y) {
        return img.GetRed(x, y) + img.GetGreen(x, y) + img.GetBlue(x, y) < 3 * 128;
    }
    // An ellipse and a rectangle as the tools leave them (black outlines one unit wide), on the upper
    // left of the page, which is centred on the document's origin: the ellipse at (-250, -100), the
    // rectangle at (50, -100), both 200 x 150.
    CDrawEllipse* EllipseAndRectangle() {
        CDrawEllipse* ellipse = ClosedShapeTest::Dragged<CDrawEllipse>(*Layer(), Gdiplus::RectF(-250, -100, 200, 150)).release();
        Layer()->AddObject(ellipse);
        auto* rect = new CDrawRect(Layer());
        rect->CreateRect(Gdiplus::RectF(50, -100, 200, 150));
        Layer()->AddObject(rect);
        return ellipse;
    }
    // The outline of the ellipse inscribed in (x, y, 200, 150) of the picture: dark where it meets its
    // box, paper at its centre.
    static void ExpectEllipseAt(const wxImage& img, int x, int y) {
        for (auto [px, py] : {std::pair{x, y + 75}, {x + 200, y + 75}, {x + 100, y}, {x + 100, y + 150}})
            EXPECT_TRUE(Dark(img, px, py)) << "ellipse outline at " << px << "," << py;
        EXPECT_FALSE(Dark(img, x + 20, y + 20));
    }
    // Every pixel of the four edges of the rectangle (x, y, 200, 150) is dark.
    static void ExpectWholeRectangleAt(const wxImage& img, int x, int y) {
        int missing = 0;
        for (int i = 0; i <= 200; ++i) missing += !Dark(img, x + i, y) + !Dark(img, x + i, y + 150);
        for (int j = 0; j <= 150; ++j) missing += !Dark(img, x, y + j) + !Dark(img, x + 200, y + j);
        EXPECT_EQ(missing, 0) << "pixels missing from the rectangle's outline";
    }
};

// The picture dialogs' filters as the toolkit's file dialog takes them: a description and a pattern for
// each of the nine kinds, nothing after the last, and the toolkit's check of the string passes.
TEST(PictureFilterTest, TheDialogsTakeNinePairs) {
    int failedChecks = 0;
    wxAssertHandler_t previous = wxSetAssertHandler(
        [](const wxString&, int, const wxString&, const wxString&, const wxString&) { ++*s_failedChecks; });
    s_failedChecks = &failedChecks;
    for (const std::string* filter : {&ImportFilter(), &ExportFilter()}) {
        wxArrayString descriptions, patterns;
        EXPECT_EQ(wxParseCommonDialogsFilter(wxString::FromUTF8(DialogFilter(*filter)), descriptions, patterns), 9);
        ASSERT_EQ(patterns.size(), 9u);
        EXPECT_EQ(patterns[0], "*.jpg;*.jpeg");
        EXPECT_EQ(patterns[8], "*.*");
    }
    wxSetAssertHandler(previous);
    EXPECT_EQ(failedChecks, 0);
}

TEST(PictureOutlineTest, FifteenPointsInQuarters) {
    const std::vector<CPoint> expect = {{0, 0},   {0, 15},  {0, 30},  {0, 45},  {0, 60},  {25, 60}, {50, 60}, {75, 60},
                                        {100, 60}, {100, 45}, {100, 30}, {100, 15}, {100, 0}, {75, 0}, {50, 0}};
    EXPECT_EQ(PictureOutline(100, 60), expect);
    const auto odd = PictureOutline(7, 5);
    ASSERT_EQ(odd.size(), 15u);
    EXPECT_EQ(odd[1], CPoint(0, 1));   // 5 / 4 rounds down
    EXPECT_EQ(odd[5], CPoint(1, 5));
}

TEST_F(PictureCommandsTest, ImportMakesOneTexturedFigureInOneStep) {
    const std::string path = PictureFile(100, 60);
    const size_t steps = Layer()->m_lstUndoTitles.size();
    CDrawObj* figure = InsertPicture(*m_view, path);
    ASSERT_NE(figure, nullptr);
    auto* pencil = dynamic_cast<CDrawPencil*>(figure);
    ASSERT_NE(pencil, nullptr);
    EXPECT_EQ(pencil->m_nObjectKind, 9);
    EXPECT_EQ(pencil->GetPointCount(), kPictureOutlinePoints);
    const Gdiplus::RectF b = pencil->GetWorldBounds();
    EXPECT_FLOAT_EQ(b.Width, 100);
    EXPECT_FLOAT_EQ(b.Height, 60);
    CPoint origin(0, 0);
    m_view->ClientToDoc(origin);
    EXPECT_FLOAT_EQ(b.X, float(origin.x));
    EXPECT_FLOAT_EQ(b.Y, float(origin.y));
    EXPECT_EQ(pencil->m_fill->GetFillType(), 1);
    EXPECT_EQ(pencil->m_fill->m_Texture.GetTextureStyle(), kTextureStretch);
    EXPECT_EQ(pencil->m_line->GetLineStyle(), 0);
    EXPECT_EQ(Layer()->m_lstSelection, CObjList{figure});
    EXPECT_EQ(Layer()->m_lstUndoTitles.size(), steps + 1);
    EXPECT_EQ(Layer()->GetMemberCount(), 1);
    Layer()->Undo();
    EXPECT_EQ(Layer()->GetMemberCount(), 0);
}

TEST_F(PictureCommandsTest, UnreadableFileChangesNothing) {
    const std::string path = Path("not-a-picture.png");
    WriteBytes(path, {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'});
    TestRect* r = SelectedRect();
    EXPECT_EQ(InsertPicture(*m_view, path), nullptr);
    EXPECT_EQ(InsertPicture(*m_view, Path("missing.png")), nullptr);
    EXPECT_EQ(Layer()->GetMemberCount(), 1);
    EXPECT_EQ(Layer()->m_lstSelection, CObjList{r});
}

TEST(PictureKeysTest, KeysAndTheirEncoders) {
    struct Case {
        const char* path;
        const char* key;
        const wchar_t* mime;
        bool encoder;
    } cases[] = {
        {"/a/b.bmp", "BMP", L"image/bmp", true},     {"b.GIF", "GIF", L"image/gif", true},
        {"b.jpg", "JPG", L"image/jpeg", true},       {"b.jpeg", "JPEG", L"image/jpeg", true},
        {"b.tif", "TIF", L"image/tiff", true},       {"b.Tiff", "TIFF", L"image/tiff", true},
        {"b.png", "PNG", L"image/png", true},        {"b.Exif", "EXIF", L"image/exif", false},
        {"b.emf", "EMF", nullptr, false},            {"b.ico", "ICO", nullptr, false},
        {"b.txt", "TXT", nullptr, false},            {"noext", "", nullptr, false},
        {"dir.d/noext", "", nullptr, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatKey(c.path), c.key) << c.path;
        const wchar_t* mime = MimeForKey(c.key);
        if (!c.mime) {
            EXPECT_EQ(mime, nullptr) << c.path;
            continue;
        }
        ASSERT_NE(mime, nullptr) << c.path;
        EXPECT_STREQ(mime, c.mime);
        CLSID clsid;
        EXPECT_EQ(GetEncoderClsid(mime, &clsid) >= 0, c.encoder) << c.path;
    }
    // Keys are compared as upper-cased; MIME types case-sensitively.
    EXPECT_EQ(MimeForKey("jpg"), nullptr);
    CLSID clsid;
    EXPECT_EQ(GetEncoderClsid(L"IMAGE/PNG", &clsid), -1);
    EXPECT_EQ(GetEncoderClsid(L"image/Jpeg", &clsid), -1);
}

TEST_F(PictureCommandsTest, FitOffPutsTheSelectionAtTheOrigin) {
    SelectedRect();
    ExportSettings s;
    s.width = 80;
    s.height = 40;
    const std::string path = Path("out.png");
    ASSERT_EQ(ExportPicture(*m_doc, s, path), ExportResult::Written);
    const wxImage img = Load(path);
    ASSERT_TRUE(img.IsOk());
    EXPECT_EQ(img.GetWidth(), 80);
    EXPECT_EQ(img.GetHeight(), 40);
    EXPECT_EQ(Rgb(img, 0, 0), 0xFF0000u);
    EXPECT_EQ(Rgb(img, 49, 29), 0xFF0000u);
    EXPECT_EQ(Rgb(img, 51, 15), 0xFFFFFFu);  // paper beyond the selection
    EXPECT_EQ(Rgb(img, 20, 31), 0xFFFFFFu);
}

TEST_F(PictureCommandsTest, EllipseAndRectangleComeOutWholeWhereverTheyLie) {
    EllipseAndRectangle();
    ExportSettings s;
    s.scope = 2;  // "整个页面"
    s.width = 501;  // the painted area: 200 units hold 201 pixel centres
    s.height = 151;
    const wxImage img = Exported(s, "both.png");
    ASSERT_EQ(img.GetWidth(), 501);
    ASSERT_EQ(img.GetHeight(), 151);
    SaveTestPng(*std::make_unique<Gdiplus::Bitmap>(Path("both.png").c_str()), "export-ellipse-and-rectangle.png");
    ExpectEllipseAt(img, 0, 0);
    ExpectWholeRectangleAt(img, 300, 0);

    // The selected ellipse alone, at its own size.
    Layer()->ClearSelection();
    Layer()->AddToSelection(Layer()->m_lstMembers.front());
    s.scope = 0;
    s.width = 201;
    const wxImage alone = Exported(s, "alone.png");
    ASSERT_EQ(alone.GetWidth(), 201);
    ExpectEllipseAt(alone, 0, 0);
}

TEST_F(PictureCommandsTest, ASelectionOfSeveralFiguresKeepsTheirStacking) {
    SelectedRect();  // red, (10, 20, 50, 30)
    TestRect* above = AddRect(40, 30, 50, 30, 0xFF0000FF);
    above->m_line.Edit().SetLineStyle(0);
    Layer()->AddToSelection(above);
    ASSERT_EQ(Layer()->m_lstSelection.size(), 1u);  // one selection group of both
    ExportSettings s;
    s.width = 80;
    s.height = 40;
    const wxImage img = Exported(s, "stacked.png");
    ASSERT_TRUE(img.IsOk());
    EXPECT_EQ(Rgb(img, 5, 5), 0xFF0000u);
    EXPECT_EQ(Rgb(img, 35, 15), 0x0000FFu);  // where they overlap the upper one shows, as in the view
    EXPECT_EQ(Rgb(img, 75, 35), 0x0000FFu);
}

TEST_F(PictureCommandsTest, FitOnScalesTheShapesOntoThePicture) {
    SelectedRect();
    ExportSettings s;
    s.fit = 1;
    s.width = 100;
    s.height = 60;
    const std::string path = Path("fit.png");
    ASSERT_EQ(ExportPicture(*m_doc, s, path), ExportResult::Written);
    const wxImage img = Load(path);
    ASSERT_EQ(img.GetWidth(), 100);
    ASSERT_EQ(img.GetHeight(), 60);
    EXPECT_EQ(Rgb(img, 1, 1), 0xFF0000u);
    EXPECT_EQ(Rgb(img, 98, 58), 0xFF0000u);
    EXPECT_EQ(Rgb(img, 60, 40), 0xFF0000u);
}

TEST_F(PictureCommandsTest, PageModeHasThePageSize) {
    SelectedRect();
    m_doc->SetPageSize(850, 1100);
    ExportSettings s;
    s.page = 1;
    s.scope = 1;
    const std::string path = Path("page.png");
    ASSERT_EQ(ExportPicture(*m_doc, s, path), ExportResult::Written);
    const wxImage img = Load(path);
    EXPECT_EQ(img.GetWidth(), 850);
    EXPECT_EQ(img.GetHeight(), 1100);
    // The page is centred on the document origin: (10, 20) lands at (435, 570).
    EXPECT_EQ(Rgb(img, 436, 571), 0xFF0000u);
    EXPECT_EQ(Rgb(img, 433, 568), 0xFFFFFFu);
}

TEST_F(PictureCommandsTest, FormatsByKey) {
    SelectedRect();
    ExportSettings s;
    s.width = 50;
    s.height = 30;
    struct Case {
        const char* name;
        ExportResult result;
        std::vector<uint8_t> magic;
    } cases[] = {
        {"a.jpg", ExportResult::Written, {0xFF, 0xD8}},
        {"a.jpeg", ExportResult::Written, {0xFF, 0xD8}},
        {"a.JPEG", ExportResult::Written, {0xFF, 0xD8}},
        {"a.bmp", ExportResult::Written, {'B', 'M'}},
        {"a.gif", ExportResult::Written, {'G', 'I', 'F'}},
        {"a.tif", ExportResult::Written, {}},
        {"a.tiff", ExportResult::Written, {}},
        {"a.png", ExportResult::Written, {0x89, 'P', 'N', 'G'}},
        {"a.exif", ExportResult::NoEncoder, {}},
        {"a.xyz", ExportResult::UnknownFormat, {}},
        {"a", ExportResult::UnknownFormat, {}},
        {"a.ico", ExportResult::NoIconFormats, {}},
    };
    for (const auto& c : cases) {
        const std::string path = Path(c.name);
        EXPECT_EQ(ExportPicture(*m_doc, s, path), c.result) << c.name;
        const auto bytes = ReadBytes(path);
        if (c.result != ExportResult::Written) {
            EXPECT_TRUE(bytes.empty()) << c.name;
            EXPECT_NE(ExportMessage(c.result), nullptr);
            continue;
        }
        ASSERT_GE(bytes.size(), 4u) << c.name;
        if (!c.magic.empty()) {
            EXPECT_TRUE(std::equal(c.magic.begin(), c.magic.end(), bytes.begin())) << c.name;
        } else {
            EXPECT_TRUE((bytes[0] == 'I' && bytes[1] == 'I') || (bytes[0] == 'M' && bytes[1] == 'M')) << c.name;
        }
    }
    EXPECT_EQ(ExportMessage(ExportResult::Written), nullptr);
    EXPECT_STREQ(ExportMessage(ExportResult::NoIconFormats), "当前没有添加任何图标格式!");
    EXPECT_EQ(ExportPicture(*m_doc, s, "/nonexistent-folder/a.png"), ExportResult::WriteFailed);
}

TEST_F(PictureCommandsTest, AWriteThatFailsOnAFullDiskIsAFailure) {
    // The device of a full disk takes the file open and fails the bytes written to it. The user's link
    // to it is no file the write left behind: it stays, a link to the device still.
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    SelectedRect();
    ExportSettings s;
    s.width = 50;
    s.height = 30;
    for (const char* name : {"full.png", "full.bmp", "full.jpg", "full.gif", "full.tiff", "full.emf", "full.wmf"}) {
        SCOPED_TRACE(name);
        const std::string path = Path(name);
        ASSERT_EQ(symlink("/dev/full", path.c_str()), 0);
        EXPECT_EQ(ExportPicture(*m_doc, s, path), ExportResult::WriteFailed);
        EXPECT_TRUE(std::filesystem::is_symlink(path));
        std::error_code error;
        EXPECT_EQ(std::filesystem::read_symlink(path, error).string(), "/dev/full");
    }
}

// A disk that fills while the picture is written: the process may write only so many bytes into a
// file (its file-size limit, the kernel failing the write beyond it, as a full disk fails it), none
// or a few. The export is a failure and leaves no file behind, neither a new one nor a partly
// written one in place of an old picture; an old picture the write did not reach stays.
TEST_F(PictureCommandsTest, AWriteThatFailsPartWayLeavesNoFileBehind) {
    SelectedRect();
    ExportSettings s;
    s.width = 50;
    s.height = 30;
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previous = signal(SIGXFSZ, SIG_IGN);  // the write fails instead of ending the process
    for (const char* name : {"a.png", "a.bmp", "a.jpg", "a.gif", "a.tiff", "a.emf", "a.wmf"})
        for (rlim_t limit : {rlim_t(0), rlim_t(16)})
            for (bool old : {false, true}) {
                SCOPED_TRACE(testing::Message() << name << ", " << limit << " bytes, " << (old ? "over an old file" : "new"));
                const std::string path = Path(name);
                std::filesystem::remove(path);
                if (old) std::ofstream(path, std::ios::binary) << std::string(64, 'x');
                struct rlimit low = saved;
                low.rlim_cur = limit;
                ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &low), 0);
                const ExportResult result = ExportPicture(*m_doc, s, path);
                setrlimit(RLIMIT_FSIZE, &saved);
                EXPECT_EQ(result, ExportResult::WriteFailed);
                EXPECT_STREQ(ExportMessage(result), "图片文件写入失败!");
                EXPECT_FALSE(std::filesystem::exists(path));
            }
    // Written in full once the limit is gone.
    EXPECT_EQ(ExportPicture(*m_doc, s, Path("a.png")), ExportResult::Written);
    EXPECT_GT(std::filesystem::file_size(Path("a.png")), 16u);
    signal(SIGXFSZ, previous);
}

// The export dialog lists the kinds by their names alone: the runs of tabs of the filter string are
// not shown; the kinds, their order and their patterns are the filter's.
TEST(PictureFilterTest, TheDialogsShowTheNamesWithoutTabs) {
    const char* const names[] = {
        "JPEG (*.jpg;*.jpeg)", "Windows Bitmap (*.bmp)", "Graphics Interchange Format (*.gif)",
        "Exchangeable Image File(*.Exif)", "Tag Image File Format(*.tiff)", "Windows Metafile (*.WMF)",
        "Windows Enhanced Metafile (*.EMF)", "Portable Network Graphics (*.PNG)", "All Files (*.*)",
    };
    for (const std::string* filter : {&ImportFilter(), &ExportFilter()}) {
        wxArrayString descriptions, patterns;
        ASSERT_EQ(wxParseCommonDialogsFilter(wxString::FromUTF8(DialogFilter(*filter)), descriptions, patterns), 9);
        // The patterns as the filter has them.
        std::vector<std::string> fields;
        std::string field;
        for (char c : *filter) {
            if (c != '|') {
                field += c;
                continue;
            }
            fields.push_back(field);
            field.clear();
        }
        ASSERT_EQ(fields.size(), 18u);
        for (size_t i = 0; i < 9; ++i) {
            EXPECT_EQ(descriptions[i].utf8_string(), names[i]);
            EXPECT_EQ(patterns[i].utf8_string(), fields[2 * i + 1]);
        }
    }
}

TEST_F(PictureCommandsTest, MetafilesAreRealOfTheirKind) {
    SelectedRect();
    ExportSettings s;
    s.width = 50;
    s.height = 30;
    ASSERT_EQ(ExportPicture(*m_doc, s, Path("a.emf")), ExportResult::Written);
    ASSERT_EQ(ExportPicture(*m_doc, s, Path("a.wmf")), ExportResult::Written);
    const auto emf = ReadBytes(Path("a.emf"));
    const auto wmf = ReadBytes(Path("a.wmf"));
    ASSERT_GT(emf.size(), 44u);
    EXPECT_EQ(emf[0], 1);  // the header record
    EXPECT_EQ(std::memcmp(emf.data() + 40, " EMF", 4), 0);
    ASSERT_GT(wmf.size(), 22u);
    const uint8_t placeable[4] = {0xD7, 0xCD, 0xC6, 0x9A};
    EXPECT_EQ(std::memcmp(wmf.data(), placeable, 4), 0);
    // The frame: the moved bounds (0, 0, 50, 30) grown by 2 on every side, in 0.01 mm.
    int32_t frame[4];
    std::memcpy(frame, emf.data() + 24, 16);
    EXPECT_EQ(frame[0], -53);
    EXPECT_EQ(frame[2], 1376);
    // The red rectangle as vector records: a red solid brush and a filled path, no bitmap.
    bool redBrush = false, filled = false, bitmap = false;
    for (size_t at = 0; at + 8 <= emf.size();) {
        uint32_t type, size;
        std::memcpy(&type, emf.data() + at, 4);
        std::memcpy(&size, emf.data() + at + 4, 4);
        if (size < 8 || size > emf.size() - at) break;
        if (type == 39 && size >= 24)  // brush: handle, style, colour
            redBrush = redBrush || (emf[at + 16] == 0xFF && emf[at + 17] == 0 && emf[at + 18] == 0);
        filled = filled || type == 62;           // fill path
        bitmap = bitmap || type == 81 || type == 114;  // stretched DIB, alpha blend
        at += size;
    }
    EXPECT_TRUE(redBrush);
    EXPECT_TRUE(filled);
    EXPECT_FALSE(bitmap);
    // The same in the Windows metafile (after its 22 + 18 header bytes): a red brush and a polygon.
    bool wmfRedBrush = false, polygon = false, wmfBitmap = false;
    for (size_t at = 40; at + 6 <= wmf.size();) {
        uint32_t words;
        std::memcpy(&words, wmf.data() + at, 4);
        const uint8_t function = wmf[at + 4];
        if (words < 3 || size_t(words) * 2 > wmf.size() - at) break;
        if (function == 0xFC && words >= 7)  // brush: style, colour
            wmfRedBrush = wmfRedBrush || (wmf[at + 8] == 0xFF && wmf[at + 9] == 0 && wmf[at + 10] == 0);
        polygon = polygon || function == 0x24;
        wmfBitmap = wmfBitmap || function == 0x43;  // stretched DIB
        at += size_t(words) * 2;
    }
    EXPECT_TRUE(wmfRedBrush);
    EXPECT_TRUE(polygon);
    EXPECT_FALSE(wmfBitmap);
}

TEST_F(PictureCommandsTest, IconFormatsAreWrittenAsAnIconFile) {
    IconFormatImage image;
    image.m_nWidth = image.m_nHeight = 16;
    image.m_nBitCount = 8;
    ASSERT_TRUE(AllocateIconImage(image));
    m_doc->GetIconFormats().m_images.push_back(image);
    ExportSettings s;  // the size does not matter, nor an empty drawing
    ASSERT_EQ(ExportPicture(*m_doc, s, Path("a.ico")), ExportResult::Written);
    EXPECT_EQ(ReadBytes(Path("a.ico")), IconFileBytes(m_doc->GetIconFormats()));
}

TEST_F(PictureCommandsTest, EmptyAndZeroSizedExports) {
    ExportSettings s;
    s.width = 50;
    s.height = 30;
    // Nothing selected: nothing to export, silently.
    EXPECT_EQ(ExportPicture(*m_doc, s, Path("none.png")), ExportResult::Nothing);
    EXPECT_EQ(ExportMessage(ExportResult::Nothing), nullptr);
    // A flat figure fitted to a picture is not scaled along its flat axis.
    TestRect* flat = AddRect(10, 20, 40, 0);
    Layer()->AddToSelection(flat);
    s.fit = 1;
    EXPECT_EQ(ExportPicture(*m_doc, s, Path("flat.png")), ExportResult::Written);
    s.width = 0;
    EXPECT_EQ(ExportPicture(*m_doc, s, Path("zero.png")), ExportResult::BadSize);
    s.width = 1e9f;
    EXPECT_EQ(ExportPicture(*m_doc, s, Path("huge.png")), ExportResult::BadSize);
    s.page = 1;
    m_doc->SetPageSize(0, 1100);
    EXPECT_EQ(ExportPicture(*m_doc, s, Path("page0.png")), ExportResult::BadSize);
    EXPECT_TRUE(ReadBytes(Path("page0.png")).empty());
}

TEST_F(PictureCommandsTest, ExportScenesByScope) {
    TestRect* a = AddRect(0, 0, 10, 10);
    TestRect* b = AddRect(20, 0, 10, 10);
    CCanvas* second = m_doc->AddLayer();
    TestRect* c = MakeRect(second, 100, 100, 5, 5);
    second->AddObject(c);
    EXPECT_TRUE(ExportScene(*m_doc, 0).IsEmpty());
    Layer()->AddToSelection(a);
    // The figures themselves, in the order the layers paint them.
    EXPECT_EQ(ExportScene(*m_doc, 0).GetFigures(), std::vector<CDrawObj*>{a});
    EXPECT_EQ(ExportScene(*m_doc, 1).GetFigures(), (std::vector<CDrawObj*>{a, b}));
    const ExportScene all(*m_doc, 2);
    EXPECT_EQ(all.GetFigures(), (std::vector<CDrawObj*>{a, b, c}));
    EXPECT_FLOAT_EQ(all.GetShadowBounds().Width, 105);
    EXPECT_TRUE(ExportScene(*m_doc, 3).IsEmpty());
}

}  // namespace
