#pragma once

#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/OdResult.h"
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

// The words of a prompt as every prompt line ends: in bold, closed by the
// double angle quotation mark and one blank, so that an answer typed or
// echoed after it stands apart from the prompt in the history.
inline CZrString PromptLine(const CZrString& words)
{
    return CZrString(u"<b>") + words + CZrString(u"&raquo;</b> ");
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

// What the parser (or the wait) made of a token, as a read's answer. A token
// used up without answering (a transparent command ran, a pause, a toggle)
// comes as the road's kDone: for the read that is no answer yet, a state of
// its own kept as a null answer. Inside a request OdRoadResult::kNone is then only ever a
// request that ended with no value (a selection that found nothing), never a
// read still waiting for its answer.
inline OdResBufPtr AnswerOfToken(OdResBufPtr processed)
{
    return IsType(processed, OdRoadResult::kDone) ? OdResBufPtr() : std::move(processed);
}

inline CZrString AnswerText(const OdResBufPtr& answer)
{
    return answer.isNull() ? CZrString() : CZrString(answer->getString().text());
}

// A number outside the lowest and highest value a request takes.
inline CZrString RealRangeRefusal(const double* range, bool keywords)
{
    const CZrString pattern = keywords ? TrUserIO("\nRequires an number between %1 and %2, or option keyword.")
                                       : TrUserIO("\nRequires an number between %1 and %2.");
    return CZrString(pattern.toQString().arg(General6(range[0]).toQString(), General6(range[1]).toQString()));
}

// The document's drawing as the program's database object, looked up by the
// class's registered name so that the engine needs no database code.
CZrDatabase* ProgramDatabaseOfDrawing(OdRxObject* drawing);
