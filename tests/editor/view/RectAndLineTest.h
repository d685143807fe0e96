#pragma once
// A drawing whose layer holds a painted rectangle and a painted line, added as one undo step, for the
// view's commands tested without a window.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../model/DrawDocTestUtil.h"
#include "../shapes/ShapeTestUtil.h"
#include "editor/shapes/closed/DrawRect.h"
#include "editor/shapes/lines/DrawPencil.h"
#include "platform/Archive.h"

class RectAndLineTest : public DocTest {
protected:
    void SetUp() override {
        DocTest::SetUp();
        ObjectKindFactory::Register<CDrawRect>(CDrawRect::kKind);
        doc = NewDoc();
        layer = doc->GetCurrentLayer();
        rect = new CDrawRect(layer);
        rect->CreateRect(Gdiplus::RectF(10, 10, 80, 50));
        ShapeTest::Paint(*rect, ShapeTest::kRed, ShapeTest::kBlue, 3);
        line = new CDrawPencil(layer);
        line->CreateLine(Gdiplus::PointF(20, 100), Gdiplus::PointF(150, 120));
        ShapeTest::Paint(*line, ShapeTest::kWhite, ShapeTest::kBlack, 2);
        layer->AddObjects({rect, line}, "创建图元");
        layer->RecalcPath();
    }
    // The figure of the layer at an index (the layer holds copies after each edit).
    CDrawObj* At(int i) const { return layer->GetMemberAt(i); }
    static std::vector<uint8_t> RecordOf(CDrawObj& obj) {
        CArchive ar;
        obj.Serialize(ar);
        return ar.GetBuffer();
    }

    std::unique_ptr<CDrawDoc> doc;
    CCanvas* layer = nullptr;
    CDrawRect* rect = nullptr;
    CDrawPencil* line = nullptr;
};
