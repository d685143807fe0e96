/*
 * Rebuilds a group of figures from a byte buffer in steps, so that a long read can be spread over
 * several calls. The constructor checks the leading magic string and opens the record; Read then
 * advances it until the reader reports it whole, which settles the outcome. Only then can the
 * group be taken. Standard exceptions thrown while reading become an outcome instead of reaching
 * the caller.
 */
#include "editor/model/FigureDataReader.h"

#include <exception>

#include "attributes/records/TextureStruct.h"
#include "editor/model/DrawCombo.h"
#include "editor/model/DrawDoc.h"
#include "editor/model/GeometryLimits.h"
#include "platform/Archive.h"

CFigureDataReader::CFigureDataReader(std::vector<uint8_t> bytes)
    : m_ar(std::make_unique<CArchive>(std::move(bytes))),
      m_group(std::make_unique<CDrawCombo>()),
      m_refusedBefore(TextureStruct::RefusedPictureCount()) {
    try {
        if (m_ar->ReadString() != CDrawDoc::kFigureMagic) {
            Fail(Outcome::Unreadable);
            return;
        }
        m_reader = std::make_unique<CGroupRecordReader>(*m_group, *m_ar);
        m_frame = CDrawCombo::PlacementBounds(*m_group);
    } catch (const GeometryLimits::BeyondReach&) {
        Fail(Outcome::BeyondReach);
        return;
    } catch (const std::exception&) {
        Fail(Outcome::Unreadable);
        return;
    }
    Read(0);  // a group without members is read whole already
}

CFigureDataReader::~CFigureDataReader() = default;

// Drops the reader before the group it refers to. The archive stays, so TakeBytes can still hand
// the bytes back after a failure.
void CFigureDataReader::Fail(Outcome outcome) {
    m_outcome = outcome;
    m_reader.reset();
    m_group.reset();
    m_frame = Gdiplus::RectF();
}

bool CFigureDataReader::Read(size_t figures) {
    if (IsOver())
        return true;
    try {
        const bool whole = m_reader->Read(figures);
        // Copied at each step because the reader, which holds the count, is destroyed once the
        // record is whole.
        m_figures = m_reader->FiguresRead();
        if (!whole)
            return false;
        m_reader.reset();
        m_group->RecalcPath();
        m_frame = CDrawCombo::PlacementBounds(*m_group);
    } catch (const GeometryLimits::BeyondReach&) {
        Fail(Outcome::BeyondReach);
        return true;
    } catch (const std::exception&) {
        // Unreadable, or breaking off inside the record: nothing is read.
        Fail(Outcome::Unreadable);
        return true;
    }
    m_outcome = Outcome::Read;
    m_refusedPictures = TextureStruct::RefusedPictureCount() != m_refusedBefore;
    return true;
}

size_t CFigureDataReader::FiguresRead() const { return m_figures; }

size_t CFigureDataReader::FiguresKnown() const {
    if (m_reader)
        return m_reader->FiguresKnown();
    return FiguresRead();
}

// Gives the group up once: a second call returns null, as the pointer has been moved out.
std::unique_ptr<CDrawCombo> CFigureDataReader::TakeGroup() {
    if (m_outcome != Outcome::Read)
        return nullptr;
    return std::move(m_group);
}

// Empty while reading goes on, since the reader still draws on the archive, and empty again after
// the first successful call.
std::vector<uint8_t> CFigureDataReader::TakeBytes() {
    if (!IsOver() || !m_ar)
        return {};
    std::vector<uint8_t> bytes = m_ar->TakeBytes();
    m_ar.reset();
    return bytes;
}
