#include "documents/ProgramDatabase.h"

#include "input/UserIOText.h"

CZrDatabase* ProgramDatabaseOf(OdRxObject* drawing)
{
    // The input engine answers the same question for every request.
    return ProgramDatabaseOfDrawing(drawing);
}
