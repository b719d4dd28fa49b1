#pragma once

#include "platform/drawing/OdCodePageId.h"
#include "platform/drawing/OdResult.h"
#include "platform/drawing/OdString.h"

// Code-page identifiers, their descriptions as drawings store them (the
// DXF header's code-page text, e.g. "ANSI_1252") and operating-system code
// page numbers. Every id 1-43 has its own description.
class OdCharMapper
{
public:
    // eOk, or eInvalidInput for an id outside 0-43 and 45.
    static OdResult codepageIdToDesc(OdCodePageId id, OdString& description);
    // Compared without regard to case; eInvalidInput when unknown.
    static OdResult codepageDescToId(const OdString& description, OdCodePageId& id);
    // An operating-system code page number (1252, 932, 65001 ...) as an id;
    // unknown numbers give CP_UNDEFINED.
    static OdCodePageId systemCodePageToId(int codePageNumber);
    // The number of an id, or 0 when it has none.
    static int idToSystemCodePage(OdCodePageId id);
};
