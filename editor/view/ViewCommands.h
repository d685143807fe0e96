#pragma once
// Command ids of the drawing view's commands. The menu bar, the toolbars and the context menus send
// them; the view's event table routes each to its handler.
//
// Each command has its number (32768 to 33081 for the editor's own commands, 57600 and up for the
// framework's standard ones). Window ids must stay below 32767, so the id of a command is its
// number moved into two blocks: Cmd(number).
namespace ViewCmd {

constexpr int Cmd(int number) { return number >= 57600 ? 11000 + (number - 57600) : 10000 + (number - 32768); }
constexpr int Number(int id) { return id >= 11000 ? 57600 + (id - 11000) : 32768 + (id - 10000); }

enum : int {
    // pictures and figures
    kFileInsertPicture = Cmd(32809),
    kFileSavePicture = Cmd(32865),
    kInsertFigure = Cmd(32868),
    kAddIcon = Cmd(32969),
    // tools
    kToolRect = Cmd(32810),
    kToolEllipse = Cmd(32824),
    kToolRoundRect = Cmd(32825),
    kToolPolygon = Cmd(32826),
    kToolCurve = Cmd(32828),
    kToolBezier = Cmd(32829),
    kToolSelect = Cmd(32839),
    kToolPathText = Cmd(32845),
    kToolTubal = Cmd(32848),
    kToolDistAxis = Cmd(32871),
    kToolDEllipse = Cmd(32873),
    kToolDRoundRect = Cmd(32874),
    kToolLines = Cmd(32877),
    kToolAdjust = Cmd(32879),
    kToolMark = Cmd(32965),
    kToolArc = Cmd(32966),
    kToolRoundMark = Cmd(32967),
    kToolBracket = Cmd(32968),
    kToolRoundText = Cmd(32970),
    kToolArrow = Cmd(32986),
    kToolArcArrow = Cmd(32987),
    kToolPentacle = Cmd(32992),
    kToolLineArc = Cmd(32993),
    kToolRandLine = Cmd(32996),
    kToolLinkLine = Cmd(32998),
    kToolPencil = Cmd(33034),
    kToolDPloy = Cmd(33035),
    kToolCross = Cmd(33036),
    kTool4WayArrow = Cmd(33037),
    kToolColumn = Cmd(33038),
    kToolCube = Cmd(33042),
    kToolFill = Cmd(33062),
    kToolBrush = Cmd(33077),
    kToolText = Cmd(33078),
    kToolShear = Cmd(33079),
    kToolDimension = Cmd(33081),
    // format
    kTextColor = Cmd(32830),
    kFontName = Cmd(32831),
    kFontSize = Cmd(32832),
    kLineColor = Cmd(32834),
    kFillColor = Cmd(32835),
    kLineWidthFirst = Cmd(32926),
    kLineWidthLast = Cmd(32934),
    kLineStyleFirst = Cmd(32935),
    kLineStyleLast = Cmd(32946),
    kArrowFirst = Cmd(32947),
    kArrowLast = Cmd(32964),
    // stacking order and groups
    kBringToFront = Cmd(32841),
    kSendToBack = Cmd(32842),
    kBringForward = Cmd(32843),
    kSendBackward = Cmd(32844),
    kGroup = Cmd(32901),
    kUngroup = Cmd(32902),
    kLock = Cmd(32903),
    kUnlock = Cmd(32904),
    // node editing
    kNodeDelete = Cmd(32851),
    kNodeSmooth = Cmd(32853),
    kNodeHalfSmooth = Cmd(32854),
    kNodeCorner = Cmd(32857),
    kNodeLock = Cmd(32859),
    kNodeUnlock = Cmd(32861),
    // view
    kRulerUnit = Cmd(32862),
    kZoom = Cmd(32864),
    kSaveFigure = Cmd(32866),
    kGrid = Cmd(32893),
    kIconFormat = Cmd(32897),
    kPaperColor = Cmd(32984),
    kLayerProperties = Cmd(33025),
    kExportFill = Cmd(33071),
    kSnapToGrid = Cmd(33073),
    kSnapToEdges = Cmd(33074),
    kFigureMarks = Cmd(33076),
    kInsertSymbol = Cmd(33080),
    kNewObjectTool = Cmd(32768),
    // attribute sheets
    kTextSettings = Cmd(32905),
    kLineSettings = Cmd(32906),
    kFillSettings = Cmd(32907),
    kPictureFill = Cmd(32914),
    kFillSettings2 = Cmd(32989),
    kPictureFill2 = Cmd(32990),
    // multi-point drawing
    kCurveFinish = Cmd(32908),
    kCurveRemoveLastPoint = Cmd(32909),
    kCurveClose = Cmd(32910),
    // shadow moves, nudge, arrange
    kShadowUp = Cmd(32918),
    kShadowDown = Cmd(32919),
    kShadowLeft = Cmd(32920),
    kShadowRight = Cmd(32921),
    kNudgeDistance = Cmd(32994),
    kAlignLeft = Cmd(33006),
    kAlignRight = Cmd(33007),
    kAlignTop = Cmd(33008),
    kAlignBottom = Cmd(33009),
    kAlignCenterHorz = Cmd(33010),
    kAlignCenterVert = Cmd(33011),
    kSameWidth = Cmd(33014),
    kSameHeight = Cmd(33015),
    kSameSize = Cmd(33016),
    kMirrorHorizontal = Cmd(33017),
    kMirrorVertical = Cmd(33018),
    kRotateAngle = Cmd(33019),
    kRotate90CW = Cmd(33022),
    kRotate90CCW = Cmd(33023),
    kSpacingFirst = Cmd(33050),
    kSpacingLast = Cmd(33057),
    // the framework's standard commands
    kFilePrintSetup = Cmd(57606),
    kFilePrint = Cmd(57607),
    kFilePrintPreview = Cmd(57609),
    kEditClear = Cmd(57632),
    kEditCopy = Cmd(57634),
    kEditCut = Cmd(57635),
    kEditPaste = Cmd(57637),
    kEditPasteSpecial = Cmd(57639),
    kEditSelectAll = Cmd(57642),
    kEditUndo = Cmd(57643),
    kEditRedo = Cmd(57644),
    kOleInsertNew = Cmd(57856),
};

// Menu items of the shell that reach the view: the zoom choices of the view menu (each stands for one
// text of the zoom combo) and the hot key that moves the current layer.
enum : int {
    kZoomPresetFirst = 12000,
    kZoomPresetLast = 12009,
    kMoveLayerHotKey = 12020,
};
// The zoom combo's texts behind kZoomPresetFirst and the ids after it.
inline constexpr const char* kZoomPresets[] = {"页", "宽度", "所有图形", "当前选择", "50%", "100%", "200%", "400%"};
}  // namespace ViewCmd
