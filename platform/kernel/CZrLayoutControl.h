#pragma once

#include "platform/drawing/OdString.h"
#include "platform/drawing/OdDbObjectId.h"

class OdDbDatabase;

// Layout housekeeping shared by the commands that switch sheets and by
// opening a drawing.
class CZrLayoutControl
{
public:
    // Gives the paper layout `layoutName` its overall viewport when it has no
    // viewport at all (a sheet written by a program that files none). Answers
    // the viewport made, null when the layout is missing, is model space or
    // already has a viewport; `created` (when given) receives the same.
    static OdDbObjectId FixEmptyLayout(const OdString& layoutName, OdDbDatabase* db, bool activate,
                                       OdDbObjectId* created);
};
