#include "editor/shell/bars/PropertyRowRules.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "editor/model/GeometryLimits.h"
#include "editor/view/ObjectPropertyEdit.h"

namespace PropertyRowRules {

namespace {

struct OwnRange {
    const char* name;
    double min, max;
    bool whole;
};

// The rows with a range of their own: what the figures keep of them.
constexpr OwnRange kOwnRanges[] = {
    {"填充透明度", 0, 255, true},       // the fill's alpha byte
    {"阴影填充透明度", 0, 255, true},   // the shadow fill's alpha byte
    {"线条宽度", 0, 1000, false},       // as the figures take a line width
    {"拾取距离", 0, 1000, false},       // a margin round the outline, as wide as a line may be
    {"曲线拉紧", 0, 10, false},         // the tension of the cardinal splines (0.6 by default)
    {"旋转角度", -360, 360, false},     // how far the glyphs of a text along a guide turn with it
    {"深度", 0, 1000, true},            // the 3-D depth of a text along a guide, in whole units
};

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

}  // namespace

Rule RuleOf(const std::string& name, int /*kind*/) {
    for (const OwnRange& r : kOwnRanges)
        if (name == r.name) {
            Rule rule;
            rule.min = r.min;
            rule.max = r.max;
            rule.whole = r.whole;
            rule.message = name + (r.whole ? "必须是" : "必须在") + Number(r.min) + "到" + Number(r.max) +
                           (r.whole ? "之间的整数" : "之间") + "，无法修改!";
            return rule;
        }
    Rule rule;
    rule.min = -double(GeometryLimits::kMaxCoordinate);
    rule.max = double(GeometryLimits::kMaxCoordinate);
    rule.message = kMsgEditBeyondReach;
    return rule;
}

std::optional<std::string> Check(const std::string& name, int kind, double value) {
    Rule rule = RuleOf(name, kind);
    const bool within = value >= rule.min && value <= rule.max && (!rule.whole || std::trunc(value) == value);
    if (within) return std::nullopt;
    return std::move(rule.message);
}

}  // namespace PropertyRowRules
