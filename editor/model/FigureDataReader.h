#pragma once
// Figure data ("ZEMBA_VUVUVA" and a group record: a figure file's or a stencil element's content) read
// into a new group a number of figures at a time, so that the data of many figures can be read in
// steps with other work between them: a large stencil element is read while the user drags it. The
// group read is placed by CDrawDoc::ImportRead, as ImportVuvuvaData places the group it reads.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/GdiplusTypes.h"

class CArchive;
class CDrawCombo;
class CGroupRecordReader;

class CFigureDataReader {
public:
    enum class Outcome {
        Reading,      // not read to its end yet
        Read,         // read whole: TakeGroup hands it over
        Unreadable,   // no figure data, a record that cannot be read, or data that breaks off
        BeyondReach,  // figures beyond GeometryLimits (loading refused them)
    };

    // Takes the bytes over, and reads the magic and the group's own record.
    explicit CFigureDataReader(std::vector<uint8_t> bytes);
    ~CFigureDataReader();
    CFigureDataReader(const CFigureDataReader&) = delete;
    CFigureDataReader& operator=(const CFigureDataReader&) = delete;

    // Reads up to 'figures' more figures (as CGroupRecordReader counts them); true once the reading
    // is over, the data read whole or given up.
    bool Read(size_t figures);
    bool IsOver() const { return m_outcome != Outcome::Reading; }
    Outcome GetOutcome() const { return m_outcome; }
    // The figures read so far, and those with the members the groups begun still hold.
    size_t FiguresRead() const;
    size_t FiguresKnown() const;
    // Where the group lies, in its own coordinates: CDrawCombo::PlacementBounds once read whole;
    // before that, the group's world bounds as its record (read first) gives them. Empty when the
    // data could not be read.
    Gdiplus::RectF Frame() const { return m_frame; }
    // Whether pictures of the data could not be read while it was read (they were left out).
    bool RefusedPictures() const { return m_refusedPictures; }

    // Once read whole: the group (its paths built), handed over once.
    std::unique_ptr<CDrawCombo> TakeGroup();
    // Once over: the data, handed back (for reading it again).
    std::vector<uint8_t> TakeBytes();

private:
    void Fail(Outcome outcome);

    std::unique_ptr<CArchive> m_ar;
    std::unique_ptr<CDrawCombo> m_group;
    std::unique_ptr<CGroupRecordReader> m_reader;
    Outcome m_outcome = Outcome::Reading;
    size_t m_figures = 0;
    Gdiplus::RectF m_frame;
    unsigned m_refusedBefore = 0;
    bool m_refusedPictures = false;
};
