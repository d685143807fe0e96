#pragma once
// The ranges of the property bar's number rows. A value typed into a row is held against the row's
// own rule before the figure is asked, and a value outside it is refused with a message that names
// that rule:
//   - rows that move the figure or a part of it (the shadow's offsets, the spacing of a text laid
//     along a guide) and rows the editor does not know take any number that keeps the figure within
//     the drawing's reach (GeometryLimits); beyond it they say so, with the message of an edit that
//     would carry a figure beyond the drawing's reach (kMsgEditBeyondReach);
//   - every other row has a range of its own (a transparency is an alpha byte, 0 to 255; a line
//     width 0 to 1000 units, as the figure takes it), and its message names the row and the range.
// A value within the rule can still be refused by the figure, or carry it beyond the drawing's reach
// (a rectangle's pick distance widens its bounds): the property bar says so as it did before.
#include <optional>
#include <string>

namespace PropertyRowRules {

struct Rule {
    double min = 0, max = 0;  // inclusive
    bool whole = false;       // whole numbers only
    std::string message;      // shown for a value outside the range, or with a fraction when 'whole'
};

// The rule of the row 'name' of the kind 'kind' (2 number, 3 whole number).
Rule RuleOf(const std::string& name, int kind);
// The message for 'value' typed into that row; none when its rule takes the value.
std::optional<std::string> Check(const std::string& name, int kind, double value);

}  // namespace PropertyRowRules
