#pragma once
// A small rectangle shape for the tests of groups, selection groups and layers, standing in for the
// real shapes: it stores one int of its own after the common record and fills its bounds with its
// fill colour when drawn. ScopedTestKind registers it under kind 4 for one test and puts back
// whatever was registered before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/model/DrawCombo.h"
#include "editor/model/ObjectKindFactory.h"
#include "platform/Archive.h"

class TestRect : public CDrawObj {
public:
    static constexpr int kKind = 4;

    explicit TestRect(CDrawObj* owner) : CDrawObj(owner) {
        m_nObjectKind = kKind;
        m_strTypeName = "Shape_Rectangle";
    }
    CDrawObj* Clone(CDrawObj* owner, int copyGuid) const override {
        auto* copy = new TestRect(owner);
        CopyCommonTo(*copy, copyGuid);
        copy->m_nTag = m_nTag;
        return copy;
    }
    void Serialize(CArchive& ar) override {
        CDrawObj::Serialize(ar);
        if (ar.IsStoring())
            ar << static_cast<int32_t>(m_nTag);
        else {
            int32_t t = 0;
            ar >> t;
            m_nTag = t;
        }
    }
    int RecalcPath() override {
        m_bPlaced = 1;
        return 1;
    }
    void Draw(Gdiplus::Graphics* g) override {
        const auto c = g->BeginContainer();
        g->MultiplyTransform(&m_matTransform);
        Gdiplus::SolidBrush brush(m_fill->m_Brush.GetFillColor());
        RectF rc = m_rcBound;
        NormalizeRectF(rc);
        g->FillRectangle(&brush, rc);
        g->EndContainer(c);
    }
    using RectF = Gdiplus::RectF;

    int m_nTag = 0;
};

// Registers TestRect under its kind while alive.
class ScopedTestKind {
public:
    ScopedTestKind() : m_previous(ObjectKindFactory::GetCreator(TestRect::kKind)) {
        ObjectKindFactory::Register<TestRect>(TestRect::kKind);
    }
    ~ScopedTestKind() { ObjectKindFactory::Register(TestRect::kKind, m_previous); }

private:
    ObjectKindFactory::Creator m_previous;
};

// A placed rectangle (x, y, w, h) made for 'owner' (not added to it).
inline TestRect* MakeRect(CDrawObj* owner, float x, float y, float w, float h, int tag = 0) {
    auto* r = new TestRect(owner);
    r->SetBoundRect(Gdiplus::RectF(x, y, w, h));
    r->m_ptRotateCenter = Gdiplus::PointF(x + w / 2, y + h / 2);
    r->m_bPlaced = 1;
    r->m_nTag = tag;
    return r;
}

inline std::vector<int> Tags(const CObjList& list) {
    std::vector<int> tags;
    for (const CDrawObj* o : list) {
        const auto* r = dynamic_cast<const TestRect*>(o);
        tags.push_back(r ? r->m_nTag : -1);
    }
    return tags;
}

inline std::vector<uint8_t> Stored(CDrawObj& obj) {
    CArchive ar;
    obj.Serialize(ar);
    return ar.GetBuffer();
}

inline void ExpectRectNear(const Gdiplus::RectF& a, const Gdiplus::RectF& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.X, b.X, eps);
    EXPECT_NEAR(a.Y, b.Y, eps);
    EXPECT_NEAR(a.Width, b.Width, eps);
    EXPECT_NEAR(a.Height, b.Height, eps);
}
