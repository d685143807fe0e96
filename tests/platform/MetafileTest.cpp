/*
 * Writes enhanced and Windows metafiles to temporary files, reads them back with libuemf and
 * checks which records came out, in what order and with what numbers. The writers take either a
 * finished bitmap, stored as a picture, or a frame and a drawing function, whose solid figures
 * become vector records and whose gradients become bitmaps. EmfRecords and WmfRecords split a file
 * into its records; both give an empty list when the bytes do not parse, which the tests treat as
 * a failure. Coordinates in the drawn files count sixteenths of a unit, those in the bitmap files
 * whole pixels.
 */
#include <gtest/gtest.h>

extern "C" {
#include <uemf.h>
#include <uemf_safe.h>
#include <uwmf.h>
}

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "platform/Gdiplus.h"
#include "platform/Metafile.h"

namespace {

// Holds a file name in /tmp for one test: mkstemp creates the file, the writers reopen it by name,
// and the destructor removes it. Bytes has to be called while the object lives.
struct TempFile {
    std::string path;
    TempFile() {
        char name[] = "/tmp/korvo-metafile-XXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0) close(fd);
        path = name;
    }
    ~TempFile() { std::remove(path.c_str()); }
    std::vector<char> Bytes() const {
        std::ifstream f(path, std::ios::binary);
        return std::vector<char>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    }
};


TEST(MetafileTest, EnhancedMetafileRecordsParseBack) {
    Gdiplus::Bitmap picture(30, 20);
    {
        Gdiplus::Graphics g(&picture);
        g.Clear(Gdiplus::Color(0xFF336699));
    }
    TempFile file;
    ASSERT_TRUE(Metafile::WriteEmf(file.path, picture, Gdiplus::Rect(-10, 5, 30, 20)));
    std::vector<char> bytes = file.Bytes();
    ASSERT_GT(bytes.size(), 88u);
    const char* at = bytes.data();
    const char* end = bytes.data() + bytes.size();
    std::vector<uint32_t> types;
    // Each record starts with its type and its size in bytes, and the size leads to the next
    // record. The lower limit of 8 is that pair itself and keeps the walk moving; the upper one
    // keeps it inside the file.
    while (at < end) {
        ASSERT_TRUE(U_emf_record_safe(at));
        U_EMR rec;
        std::memcpy(&rec, at, sizeof rec);
        ASSERT_GE(rec.nSize, 8u);
        ASSERT_LE(at + rec.nSize, end);
        types.push_back(rec.iType);
        at += rec.nSize;
    }
    EXPECT_EQ(types, (std::vector<uint32_t>{U_EMR_HEADER, U_EMR_STRETCHDIBITS, U_EMR_EOF}));
    U_EMRHEADER header;
    std::memcpy(&header, bytes.data(), sizeof header);
    EXPECT_EQ(header.dSignature, 0x464D4520u);  // " EMF"
    EXPECT_EQ(header.nBytes, bytes.size());
    EXPECT_EQ(header.nRecords, 3u);
    EXPECT_EQ(header.rclBounds.left, -10);
    EXPECT_EQ(header.rclBounds.top, 5);
    // Bounds include their last pixel: -10 + 30 - 1 = 19 across and 5 + 20 - 1 = 24 down.
    EXPECT_EQ(header.rclBounds.right, 19);
    EXPECT_EQ(header.rclBounds.bottom, 24);
    // -10 * 2540 / 96 = -264.6 rounds to -265. The right side comes from the outer edge at 20, not
    // from the last pixel at 19: 20 * 2540 / 96 = 529.2.
    EXPECT_EQ(header.rclFrame.left, -265);  // hundredths of a millimetre at 96 dpi
    EXPECT_EQ(header.rclFrame.right, 529);
}

TEST(MetafileTest, WindowsMetafileHasThePlaceableHeader) {
    Gdiplus::Bitmap picture(48, 24);
    TempFile file;
    ASSERT_TRUE(Metafile::WriteWmf(file.path, picture, Gdiplus::Rect(100, -50, 48, 24)));
    std::vector<char> bytes = file.Bytes();
    U_WMRPLACEABLE placeable;
    U_WMRHEADER header;
    // The result is the length of the headers, which is also where the first record starts; zero
    // or less means they could not be read.
    const int size = wmfheader_get(bytes.data(), bytes.data() + bytes.size(), &placeable, &header);
    ASSERT_GT(size, 0);
    EXPECT_EQ(placeable.Key, 0x9AC6CDD7u);
    // A stored bitmap has one unit to the pixel, so 96 to the inch; the drawn form further down
    // has 96 * 16.
    EXPECT_EQ(placeable.Inch, 96);
    // Only the extents are compared; the frame's origin of (100, -50) is not checked here.
    EXPECT_EQ(placeable.Dst.right - placeable.Dst.left, 48);
    EXPECT_EQ(placeable.Dst.bottom - placeable.Dst.top, 24);
    EXPECT_EQ(header.version, 0x0300);
    // Not an enhanced metafile under another name.
    EXPECT_NE(std::memcmp(bytes.data() + 40, " EMF", 4), 0);
    // Last record: the end record (size 3 words, function 0).
    ASSERT_GE(bytes.size(), 6u);
    const uint8_t eof[6] = {3, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes.data() + bytes.size() - 6, eof, 6), 0);
}

TEST(MetafileTest, RefusedPicturesAndFrames) {
    Gdiplus::Bitmap empty(0, 0);
    Gdiplus::Bitmap picture(4, 4);
    TempFile file;
    EXPECT_FALSE(Metafile::WriteEmf(file.path, empty, Gdiplus::Rect(0, 0, 4, 4)));
    // Coordinates in a Windows metafile are signed 16-bit numbers, and 40000 lies beyond 32767.
    EXPECT_FALSE(Metafile::WriteWmf(file.path, picture, Gdiplus::Rect(40000, 0, 4, 4)));
    EXPECT_FALSE(Metafile::WriteEmf("/nonexistent-folder/x.emf", picture, Gdiplus::Rect(0, 0, 4, 4)));
    // A file that opens but takes no byte (a full disk).
    if (access("/dev/full", W_OK) == 0) {
        // Opening succeeds here and only the writing fails, so the result has to reflect the
        // written data and not just the open.
        EXPECT_FALSE(Metafile::WriteEmf("/dev/full", picture, Gdiplus::Rect(0, 0, 4, 4)));
        EXPECT_FALSE(Metafile::WriteWmf("/dev/full", picture, Gdiplus::Rect(0, 0, 4, 4)));
        const auto draw = [](Gdiplus::Graphics& g) {
            Gdiplus::SolidBrush brush(Gdiplus::Color(0xFF2040C0));
            g.FillRectangle(&brush, 0, 0, 4, 4);
        };
        // The drawing forms have to report the same failure as the bitmap forms.
        EXPECT_FALSE(Metafile::WriteEmf("/dev/full", Gdiplus::Rect(0, 0, 4, 4), draw));
        EXPECT_FALSE(Metafile::WriteWmf("/dev/full", Gdiplus::Rect(0, 0, 4, 4), draw));
    }
}

// The records of an enhanced metafile, each checked by libuemf before it is read.
std::vector<std::vector<char>> EmfRecords(const std::vector<char>& bytes) {
    std::vector<std::vector<char>> records;
    const char* at = bytes.data();
    const char* end = bytes.data() + bytes.size();
    while (at < end) {
        // One bad record voids the whole list, so a broken file cannot pass for a shorter good
        // one.
        if (!U_emf_record_safe(at)) return {};
        U_EMR rec;
        std::memcpy(&rec, at, sizeof rec);
        // The size is compared with the bytes left before the pointer moves, so the copy below
        // stays inside the buffer.
        if (rec.nSize < 8 || rec.nSize > size_t(end - at)) return {};
        records.emplace_back(at, at + rec.nSize);
        at += rec.nSize;
    }
    return records;
}

uint32_t TypeOf(const std::vector<char>& record) {
    U_EMR rec;
    std::memcpy(&rec, record.data(), sizeof rec);
    return rec.iType;
}

// Keeps order and count, so a position found among the types is also the index of the record.
std::vector<uint32_t> TypesOf(const std::vector<std::vector<char>>& records) {
    std::vector<uint32_t> types;
    for (const auto& r : records) types.push_back(TypeOf(r));
    return types;
}

// Tells the records that place pixels from those that draw figures, to see whether a drawing
// stayed in vector form.
bool IsBitmapRecord(uint32_t type) {
    return type == U_EMR_STRETCHDIBITS || type == U_EMR_ALPHABLEND || type == U_EMR_BITBLT || type == U_EMR_STRETCHBLT ||
           type == U_EMR_SETDIBITSTODEVICE;
}

// Gives the records of a drawing as copies, made before TempFile removes the file. A refused write
// and bytes that do not parse both give an empty list.
template <class Draw>
std::vector<std::vector<char>> WriteVector(const Gdiplus::Rect& frame, Draw draw) {
    TempFile file;
    if (!Metafile::WriteEmf(file.path, frame, draw)) return {};
    return EmfRecords(file.Bytes());
}

// Draws one filled rectangle and one stroked ellipse, then checks colours and pen width, the order
// of making, building and painting, and the scale of the coordinates.
TEST(MetafileTest, SolidFiguresBecomeBrushPenAndPathRecords) {
    const auto records = WriteVector(Gdiplus::Rect(5, 5, 100, 60), [](Gdiplus::Graphics& g) {
        Gdiplus::SolidBrush red(Gdiplus::Color(255, 255, 0, 0));
        g.FillRectangle(&red, 10.0f, 12.0f, 30.0f, 20.0f);
        Gdiplus::Pen blue(Gdiplus::Color(255, 0, 0, 255), 2.5f);
        g.DrawEllipse(&blue, 50.0f, 20.0f, 40.0f, 30.0f);
    });
    ASSERT_FALSE(records.empty());
    const std::vector<uint32_t> types = TypesOf(records);
    EXPECT_EQ(types.front(), U_EMR_HEADER);
    EXPECT_EQ(types.back(), U_EMR_EOF);
    bool redBrush = false, bluePen = false;
    for (const auto& r : records) {
        const uint32_t type = TypeOf(r);
        EXPECT_FALSE(IsBitmapRecord(type)) << type;
        if (type == U_EMR_CREATEBRUSHINDIRECT) {
            U_EMRCREATEBRUSHINDIRECT brush;
            std::memcpy(&brush, r.data(), sizeof brush);
            EXPECT_EQ(brush.lb.lbStyle, uint32_t(U_BS_SOLID));
            // Each brush record sets the flag anew, so the last brush made has to be the red one.
            redBrush = brush.lb.lbColor.Red == 255 && brush.lb.lbColor.Green == 0 && brush.lb.lbColor.Blue == 0;
        }
        if (type == U_EMR_EXTCREATEPEN) {
            U_EMREXTCREATEPEN pen;
            // A pen record varies in length with its style entries, so the copy stops at whichever
            // of record and struct is shorter.
            std::memcpy(&pen, r.data(), std::min(r.size(), sizeof pen));
            bluePen = pen.elp.elpColor.Red == 0 && pen.elp.elpColor.Green == 0 && pen.elp.elpColor.Blue == 255;
            EXPECT_EQ(pen.elp.elpWidth, 40u);  // 2.5 pixels in sixteenths
            EXPECT_EQ(pen.elp.elpPenStyle & U_PS_TYPE_MASK, uint32_t(U_PS_GEOMETRIC));
        }
    }
    EXPECT_TRUE(redBrush);
    EXPECT_TRUE(bluePen);
    // The rectangle: a figure of lines, filled; the ellipse: a figure of Bezier curves, stroked.
    auto at = [&](uint32_t type, size_t from = 0) {
        // An absent type gives types.size(), which is no valid index; the assertions on fill and
        // stroke rule that out for those two.
        return size_t(std::find(types.begin() + long(from), types.end(), type) - types.begin());
    };
    const size_t fill = at(U_EMR_FILLPATH), stroke = at(U_EMR_STROKEPATH);
    ASSERT_LT(fill, types.size());
    ASSERT_LT(stroke, types.size());
    EXPECT_LT(at(U_EMR_CREATEBRUSHINDIRECT), at(U_EMR_BEGINPATH));
    EXPECT_LT(at(U_EMR_POLYLINETO), fill);
    EXPECT_LT(at(U_EMR_CLOSEFIGURE), fill);
    EXPECT_LT(fill, at(U_EMR_EXTCREATEPEN));
    // The search starts at the fill, so the curves it finds belong to the ellipse, which is drawn
    // second.
    EXPECT_LT(at(U_EMR_POLYBEZIERTO, fill), stroke);
    // Points in sixteenths of a logical unit: the rectangle's corner (10, 12) stays where it is.
    const auto& move = records[at(U_EMR_MOVETOEX)];
    U_EMRMOVETOEX m;
    std::memcpy(&m, move.data(), sizeof m);
    // 10 * 16 = 160 and 12 * 16 = 192: the frame's corner at (5, 5) is not subtracted from the
    // points.
    EXPECT_EQ(m.ptl.x, 160);
    EXPECT_EQ(m.ptl.y, 192);
    // The window is the frame in sixteenths, shown on the frame.
    const auto& ext = records[at(U_EMR_SETWINDOWEXTEX)];
    U_EMRSETWINDOWEXTEX w;
    std::memcpy(&w, ext.data(), sizeof w);
    // 100 * 16 and 60 * 16: the window has to use the same scale as the points, or the drawing
    // would not fit its frame.
    EXPECT_EQ(w.szlExtent.cx, 1600);
    EXPECT_EQ(w.szlExtent.cy, 960);
    // Every object made is deleted again.
    EXPECT_EQ(std::count(types.begin(), types.end(), uint32_t(U_EMR_DELETEOBJECT)), 2);
}

// Only the figure that needs it turns into pixels; the solid fills before and after it stay paths.
TEST(MetafileTest, WhatHasNoSolidVectorFormBecomesABitmapInItsPlace) {
    const Gdiplus::Rect frame(0, 0, 80, 40);
    const auto records = WriteVector(frame, [](Gdiplus::Graphics& g) {
        Gdiplus::SolidBrush green(Gdiplus::Color(255, 0, 128, 0));
        g.FillRectangle(&green, 0.0f, 0.0f, 10.0f, 10.0f);
        Gdiplus::LinearGradientBrush gradient(Gdiplus::PointF(20, 0), Gdiplus::PointF(60, 0), Gdiplus::Color(255, 255, 0, 0),
                                              Gdiplus::Color(255, 0, 0, 255));
        g.FillRectangle(&gradient, 20.0f, 5.0f, 40.0f, 20.0f);
        g.FillRectangle(&green, 30.0f, 30.0f, 10.0f, 5.0f);
    });
    ASSERT_FALSE(records.empty());
    const std::vector<uint32_t> types = TypesOf(records);
    std::vector<uint32_t> drawn;
    for (uint32_t t : types)
        if (t == U_EMR_FILLPATH || IsBitmapRecord(t)) drawn.push_back(t);
    // In drawing order: the gradient sits between the two solid fills.
    EXPECT_EQ(drawn, (std::vector<uint32_t>{U_EMR_FILLPATH, U_EMR_ALPHABLEND, U_EMR_FILLPATH}));
    const auto& blend = records[size_t(std::find(types.begin(), types.end(), uint32_t(U_EMR_ALPHABLEND)) - types.begin())];
    U_EMRALPHABLEND ab;
    std::memcpy(&ab, blend.data(), sizeof ab);
    // Only the gradient's own area, placed in sixteenths.
    EXPECT_EQ(ab.cSrc.x, 40);
    // The bitmap has one pixel to the unit, 40 x 20, while its place is given in sixteenths: it
    // starts at (320, 80) and is 640 wide.
    EXPECT_EQ(ab.cSrc.y, 20);
    EXPECT_EQ(ab.Dest.x, 20 * 16);
    EXPECT_EQ(ab.Dest.y, 5 * 16);
    EXPECT_EQ(ab.cDest.x, 40 * 16);
    // With this flag the bitmap's own alpha counts, so its clear pixels leave what was drawn
    // beneath them.
    EXPECT_EQ(ab.Blend.Op, U_AC_SRC_ALPHA);
}

TEST(MetafileTest, VectorMetafileRefusesEmptyFramesAndUnwritablePaths) {
    auto nothing = [](Gdiplus::Graphics&) {};
    TempFile file;
    // A frame without width and one of 100000 units a side are refused before it matters what is
    // drawn.
    EXPECT_FALSE(Metafile::WriteEmf(file.path, Gdiplus::Rect(0, 0, 0, 10), nothing));
    EXPECT_FALSE(Metafile::WriteEmf(file.path, Gdiplus::Rect(0, 0, 100000, 100000), nothing));
    EXPECT_FALSE(Metafile::WriteEmf("/nonexistent-folder/x.emf", Gdiplus::Rect(0, 0, 4, 4), nothing));
    // Drawing nothing is no failure: the file is still complete and closes with its end record.
    const auto records = WriteVector(Gdiplus::Rect(0, 0, 4, 4), nothing);
    EXPECT_FALSE(records.empty());
    EXPECT_EQ(TypeOf(records.back()), uint32_t(U_EMR_EOF));
}

// The records of a Windows metafile after its headers: function (low byte) and bytes of each.
std::vector<std::pair<int, std::vector<char>>> WmfRecords(const std::vector<char>& bytes, U_WMRPLACEABLE& placeable,
                                                          U_WMRHEADER& header) {
    std::vector<std::pair<int, std::vector<char>>> records;
    const int size = wmfheader_get(bytes.data(), bytes.data() + bytes.size(), &placeable, &header);
    if (size <= 0) return records;
    // A record starts with its size, four bytes counting 16-bit words, and a two-byte function.
    // That makes 6 bytes, or 3 words, the least a record can have; a size of 0 would keep the loop
    // on the same record.
    for (size_t at = size_t(size); at + 6 <= bytes.size();) {
        uint32_t words;
        uint16_t function;
        std::memcpy(&words, bytes.data() + at, 4);
        std::memcpy(&function, bytes.data() + at + 4, 2);
        if (words < 3 || size_t(words) * 2 > bytes.size() - at) return {};
        // The high byte of the function carries the number of parameter words, so it is masked off
        // to compare with the U_WMR constants. The record is kept whole, and its parameters start
        // at byte 6.
        records.emplace_back(function & 0xFF, std::vector<char>(bytes.data() + at, bytes.data() + at + words * 2));
        at += size_t(words) * 2;
    }
    return records;
}

TEST(MetafileTest, WindowsMetafileOfSolidFiguresHasPensBrushesAndPolygons) {
    TempFile file;
    ASSERT_TRUE(Metafile::WriteWmf(file.path, Gdiplus::Rect(-4, 0, 100, 60), [](Gdiplus::Graphics& g) {
        Gdiplus::SolidBrush red(Gdiplus::Color(255, 255, 0, 0));
        g.FillRectangle(&red, 10.0f, 12.0f, 30.0f, 20.0f);
        Gdiplus::Pen blue(Gdiplus::Color(255, 0, 0, 255), 2.0f);
        // A Windows metafile has no record for Bezier curves, so the ellipse has to arrive as
        // points joined by straight lines.
        g.DrawEllipse(&blue, 50.0f, 20.0f, 40.0f, 30.0f);
    }));
    U_WMRPLACEABLE placeable;
    U_WMRHEADER header;
    const auto records = WmfRecords(file.Bytes(), placeable, header);
    ASSERT_FALSE(records.empty());
    // Sixteenths of a unit: the placeable header counts 16 * 96 units to the inch.
    EXPECT_EQ(placeable.Inch, 96 * 16);
    // 100 units * 16 = 1600, which at 1536 to the inch is the same length as 100 at 96.
    EXPECT_EQ(placeable.Dst.right - placeable.Dst.left, 1600);
    EXPECT_GE(header.nObjects, 3);  // the empty pen and brush, and one drawing object at a time
    std::vector<int> drawn;
    bool redBrush = false, bluePen = false;
    for (const auto& [function, r] : records) {
        // The brush style fills bytes 6 and 7, so red, green and blue are at 8 to 10. The flag
        // adds up over all brushes, because the file also makes an empty one.
        if (function == U_WMR_CREATEBRUSHINDIRECT) redBrush = redBrush || (uint8_t(r[8]) == 0xFF && r[9] == 0 && r[10] == 0);
        if (function == U_WMR_CREATEPENINDIRECT) {
            uint16_t width;
            std::memcpy(&width, r.data() + 8, 2);
            // A pen's width is the x of a point at byte 8, and its colour starts at 12. A width of
            // 2.0 becomes 2 * 16 = 32.
            bluePen = bluePen || (r[12] == 0 && r[13] == 0 && uint8_t(r[14]) == 0xFF && width == 32);
        }
        // Polylines and pictures are collected too, so that one turning up unexpectedly makes the
        // list differ.
        if (function == U_WMR_POLYGON || function == U_WMR_POLYPOLYGON || function == U_WMR_POLYLINE ||
            function == U_WMR_STRETCHDIB)
            drawn.push_back(function);
    }
    EXPECT_TRUE(redBrush);
    EXPECT_TRUE(bluePen);
    // The rectangle and the flattened ellipse, no picture.
    EXPECT_EQ(drawn, (std::vector<int>{U_WMR_POLYGON, U_WMR_POLYGON}));
    EXPECT_EQ(records.back().first, U_WMR_EOF);
}

// Windows metafiles have no alpha blending, so the gradient takes two pictures. AND with the mask
// clears the pixels where it is black and keeps those where it is white; OR then puts the colours
// into the cleared place. In the other order the mask would wipe out the colours.
TEST(MetafileTest, WindowsMetafileGivesAGradientAsAMaskAndItsColours) {
    TempFile file;
    ASSERT_TRUE(Metafile::WriteWmf(file.path, Gdiplus::Rect(0, 0, 80, 40), [](Gdiplus::Graphics& g) {
        Gdiplus::LinearGradientBrush gradient(Gdiplus::PointF(20, 0), Gdiplus::PointF(60, 0), Gdiplus::Color(255, 255, 0, 0),
                                              Gdiplus::Color(255, 0, 0, 255));
        g.FillRectangle(&gradient, 20.0f, 5.0f, 40.0f, 20.0f);
    }));
    U_WMRPLACEABLE placeable;
    U_WMRHEADER header;
    const auto records = WmfRecords(file.Bytes(), placeable, header);
    std::vector<uint32_t> rops;
    for (const auto& [function, r] : records)
        if (function == U_WMR_STRETCHDIB) {
            uint32_t rop;
            // The raster operation is the first parameter, four bytes right after the six of size
            // and function.
            std::memcpy(&rop, r.data() + 6, 4);
            rops.push_back(rop);
        }
    EXPECT_EQ(rops, (std::vector<uint32_t>{U_SRCAND, U_SRCPAINT}));
}

}  // namespace
