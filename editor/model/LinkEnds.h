#pragma once
// ILinkEnds: a figure that names two other figures by GUID, the ones at its start and at its end
// (a connector line). Setting an end only stores the GUID; nothing is re-routed or rebuilt.
#include "platform/Guid.h"

class ILinkEnds {
public:
    virtual ~ILinkEnds() = default;
    virtual GUID GetStartFigure() const = 0;
    virtual GUID GetEndFigure() const = 0;
    virtual void SetStartFigure(const GUID& guid) = 0;
    virtual void SetEndFigure(const GUID& guid) = 0;
};
