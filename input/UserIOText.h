#pragma once

#include "platform/drawing/OdResBuf.h"
#include "platform/kernel/CZrString.h"
#include "shared/TypedText.h"

#include <QCoreApplication>

class CZrDatabase;
class OdRxObject;

// The engine's texts, translated in its class's context.
inline CZrString TrUserIO(const char* source, const char* disambiguation = nullptr)
{
    return CZrString(QCoreApplication::translate("CZrUserIOImpl", source, disambiguation));
}

// A number as prompts and messages show it: six significant digits.
inline CZrString General6(double value)
{
    return CZrString(QString::number(value, 'g', 6));
}

inline bool IsType(const OdResBufPtr& answer, int type)
{
    return !answer.isNull() && answer->restype() == type;
}

inline CZrString AnswerText(const OdResBufPtr& answer)
{
    return answer.isNull() ? CZrString() : CZrString(answer->getString().text());
}

// The document's drawing as the program's database object, looked up by the
// class's registered name so that the engine needs no database code.
CZrDatabase* ProgramDatabaseOfDrawing(OdRxObject* drawing);
