#include "editor/view/DrawTool.h"

#include "editor/model/Canvas.h"

int CDrawTool::c_drawShape = 0;
unsigned CDrawTool::c_nDownFlags = 0;
int CDrawTool::c_nDragHandle = 0;
int CDrawTool::c_selectMode = 0;
Gdiplus::PointF CDrawTool::c_down;
Gdiplus::PointF CDrawTool::c_last;

CDrawTool::CDrawTool(int shape, CCanvas* layer) : m_pLayer(layer), m_pWorking(std::make_unique<CDrawCombo>(layer)) {
    c_selectMode = kIdle;
    c_drawShape = shape;
}

CDrawTool::~CDrawTool() {
    if (m_pWorking) m_pWorking->DeleteAllMembers();
    m_listObjects.clear();
}

void CDrawTool::OnLButtonDown(IToolView*, unsigned, const Gdiplus::PointF&) {}
void CDrawTool::CloseShape(IToolView*, unsigned, const Gdiplus::PointF&) {}
void CDrawTool::OnLButtonDblClk(IToolView*, unsigned, const Gdiplus::PointF&) {}
void CDrawTool::OnLButtonUp(IToolView*, unsigned, const Gdiplus::PointF&) {}
void CDrawTool::OnMouseMove(IToolView*, unsigned, const Gdiplus::PointF&) {}
void CDrawTool::EditProperties(IToolView*) {}
void CDrawTool::DiscardWorking() {}
void CDrawTool::Draw(CDC*) {}
Gdiplus::PointF CDrawTool::SnapPoint(Gdiplus::PointF pt, IToolView*, CDrawObj*) { return pt; }
int CDrawTool::SnapToEdges(Gdiplus::PointF*, IToolView*, CDrawObj*) { return 0; }
void CDrawTool::DrawSnapGuides(CDC*) {}
void CDrawTool::DrawSnapMarker(CDC*) {}
int CDrawTool::TrackHover(IToolView*, Gdiplus::PointF*) { return 0; }
void CDrawTool::OnKeyNudge(IToolView*, unsigned) {}
void CDrawTool::MoveShadow(IToolView*, unsigned) {}
int CDrawTool::AlignLeft() { return 0; }
int CDrawTool::AlignRight() { return 0; }
int CDrawTool::AlignTop() { return 0; }
int CDrawTool::AlignBottom() { return 0; }
int CDrawTool::AlignCenterVert() { return 0; }
int CDrawTool::AlignCenterHorz() { return 0; }
int CDrawTool::MakeSameSize(int) { return 0; }
int CDrawTool::MirrorVertical() { return 0; }
int CDrawTool::MirrorHorizontal() { return 0; }
int CDrawTool::Rotate90CW() { return 0; }
int CDrawTool::Rotate90CCW() { return 0; }
int CDrawTool::RotateByAngle(float) { return 0; }
int CDrawTool::SpaceEqually(int) { return 0; }
