// The editor's own property descriptions, installed coded into the description folder on first start.
#include "editor/shell/bars/PropertyStencil.h"

const std::vector<BuiltinStencil>& BuiltinStencils() {
    static const std::vector<BuiltinStencil> stencils = {
        {"general.stencil",
#include "editor/resources/general.stencil.inc"
        },
        {"combo.stencil",
#include "editor/resources/combo.stencil.inc"
        },
        {"pathtext.stencil",
#include "editor/resources/pathtext.stencil.inc"
        },
    };
    return stencils;
}
