#pragma once

#include "platform/kernel/CZrString.h"

// The command names that wheel zooms and pans use. Runs of them share one undo
// step (bit 0x10 of UNDOCTL). The texts are searched anywhere in the name,
// case-sensitively, so "_PAN" counts as a pan while "zoom" in any spelling
// without the INTELLI prefix is no zoom.
namespace command_undo_names {

inline bool IsZoomCommandName(const CZrString& name)
{
    return name.find(CZrString(u"INTELLIZOOM")) >= 0 || name.find(CZrString(u"INTELLI3DMOUSE")) >= 0;
}

inline bool IsPanCommandName(const CZrString& name)
{
    return name.find(CZrString(u"PAN")) >= 0 || name.find(CZrString(u"INTELLI3DMOUSE")) >= 0;
}

inline bool IsZoomOrPanCommandName(const CZrString& name)
{
    return IsZoomCommandName(name) || IsPanCommandName(name);
}

} // namespace command_undo_names
