/*
 * Turns prompts, defaults and keywords into the HTML text of the command line, echoes answers
 * back, and reads a zoom factor from text. The builders for typed values first make text of the
 * default, numbers and points through the units formatter, and then hand it to PromptLayout, which
 * joins default, keywords and question. Without a default they fall back to BuildPrompt. The
 * keywords come from the shared m_resolver and m_keywordPromptText, so these must be set before a
 * prompt is built. An empty result means that a default could not be formatted.
 */
#include "input/CZrUserIOImpl.h"

#include "input/CZrUserIOHost.h"
#include "input/UserIOText.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrExpressionParser.h"
#include "platform/kernel/CZrUnitsFormatter.h"
#include "platform/kernel/CZrUtils.h"

#include <QCoreApplication>
#include <QString>

#include <cmath>
#include <cwchar>
#include <string>

namespace {

// A whole number as the drawing's units show it, or plainly without them.
CZrString IntegerText(CZrUnitsFormatter* formatter, int value)
{
    // Stands in for a missing drawing formatter, so an integer prompt still gets its default,
    // where the point, distance and real prompts come back empty.
    CZrUnitsFormatter plain;
    CZrString text;
    (formatter ? formatter : &plain)->IntToString(text, value);
    return text;
}

} // namespace

// The order is fixed: default, options, question. A prompt "Radius" with the note "mm" and no
// default or keywords becomes a newline and the prompt line of "Radius (mm)".
CZrString CZrUserIOImpl::PromptLayout(const CZrString& prompt, const PromptParts& parts)
{
    CZrString text(u"\n");
    if (parts.defaultText)
        text += TrUserIO("Default:") + CZrString(u" <font color=\"") + CZrUtils::getKwdDefaultColor() +
                CZrString(u"\"><b>") + *parts.defaultText + CZrString(u"</b></font><br> ");
    // An empty keyword list drops the whole options part, together with its closing "or", so the
    // question does not start with a dangling word.
    const CZrString keywords = m_resolver.GetKeywordsPrompt(m_keywordPromptText);
    if (!keywords.isEmpty())
        text += (parts.pointPrompt ? TrUserIO("Options: ") : TrUserIO("Options:")) + CZrString(u" ") + keywords +
                CZrString(u" ") + TrUserIO("or") + CZrString(u"<br>");
    text += PromptLine(parts.note ? prompt + CZrString(u" (") + *parts.note + CZrString(u")") : prompt);
    return text;
}

CZrString CZrUserIOImpl::BuildPrompt(const CZrString& prompt)
{
    return PromptLayout(prompt, {});
}

CZrString CZrUserIOImpl::BuildPromptWithNote(const CZrString& prompt, const CZrString& note)
{
    return PromptLayout(prompt, {.note = &note});
}

// `write` fills the text and returns a result code. It is called once, and only when there is a
// formatter. A failure gives an empty string, not the prompt without its default.
template <class Write>
CZrString CZrUserIOImpl::FormattedDefaultPrompt(const CZrString& prompt, bool pointPrompt, Write write)
{
    CZrUnitsFormatter* formatter = GetUnitsFormatter();
    CZrString text;
    if (!formatter || write(*formatter, text) != OdRoadResult::kNormal)
        return CZrString();
    // The parts hold only the address of the local text, which is fine because PromptLayout copies
    // it into its result before this returns.
    return PromptLayout(prompt, {.defaultText = &text, .pointPrompt = pointPrompt});
}

CZrString CZrUserIOImpl::BuildPointPrompt(const CZrString& prompt, const OdGePoint3d* defaultPoint)
{
    if (!defaultPoint)
        return BuildPrompt(prompt);
    // `true` marks a point prompt, for which PromptLayout looks up "Options: " with a trailing
    // space, a different translation key from the plain "Options:".
    return FormattedDefaultPrompt(prompt, true, [&](CZrUnitsFormatter& formatter, CZrString& text) {
        return formatter.PointToString(text, *defaultPoint, false, -1, -1, CZrString(u","));
    });
}

CZrString CZrUserIOImpl::BuildPoint2dPrompt(const CZrString& prompt, const OdGePoint2d* defaultPoint)
{
    if (!defaultPoint)
        return BuildPrompt(prompt);
    // The 2D prompt passes `false` and so shares the label key of the number prompts.
    return FormattedDefaultPrompt(prompt, false, [&](CZrUnitsFormatter& formatter, CZrString& text) {
        return formatter.PointToString(text, *defaultPoint, false, -1, -1, CZrString(u","));
    });
}

CZrString CZrUserIOImpl::BuildStringPromptWithNote(const CZrString& prompt, const CZrString* defaultText,
                                                   const CZrString& note)
{
    // An empty default counts as none. The note goes with the default, so it is left out here too.
    if (!defaultText || defaultText->isEmpty())
        return BuildPrompt(prompt);
    return PromptLayout(prompt, {.defaultText = defaultText, .note = &note});
}

CZrString CZrUserIOImpl::BuildStringPrompt(const CZrString& prompt, const CZrString* defaultText)
{
    if (!defaultText || defaultText->isEmpty())
        return BuildPrompt(prompt);
    return PromptLayout(prompt, {.defaultText = defaultText});
}

CZrString CZrUserIOImpl::BuildDistancePrompt(const CZrString& prompt, const double* defaultValue)
{
    if (!defaultValue)
        return BuildPrompt(prompt);
    return FormattedDefaultPrompt(prompt, false, [&](CZrUnitsFormatter& formatter, CZrString& text) {
        return formatter.RealToString(text, *defaultValue, -1, -1, -1);
    });
}

CZrString CZrUserIOImpl::BuildRealPrompt(const CZrString& prompt, const double* defaultValue)
{
    if (!defaultValue)
        return BuildPrompt(prompt);
    // Differs from the distance prompt only in the first number handed to RealToString: 2 here, -1
    // there.
    return FormattedDefaultPrompt(prompt, false, [&](CZrUnitsFormatter& formatter, CZrString& text) {
        return formatter.RealToString(text, *defaultValue, 2, -1, -1);
    });
}

CZrString CZrUserIOImpl::BuildAnglePrompt(const CZrString& prompt, const double* defaultValue, bool flag)
{
    if (!defaultValue)
        return BuildPrompt(prompt);
    CZrString text;
    // The comparison is exact: only the double nearest to two pi takes this branch, and an angle
    // one rounding step away goes through the formatter.
    if (*defaultValue == 6.283185307179586) {
        // A full circle written in the drawing's angular units (the formatter
        // would fold it to zero).
        CZrDatabase* database = GetDatabase();
        // -1 means no database and matches no case, so the AUPREC read in case 3 has a database to
        // ask.
        switch (database ? int(database->getAUNITS()) : -1) {
        case 0:
            text = CZrString(u"360");
            break;
        case 1:
            text = CZrString(u"360d");
            break;
        case 2:
            text = CZrString(u"400g");
            break;
        case 3:
            // With AUPREC 4 this gives "6.2832r".
            text = CZrString(QString::number(*defaultValue, 'f', database->getAUPREC()) + QLatin1Char('r'));
            break;
        case 4:
            text = CZrString(u"N 90d E");
            break;
        default:
            break;
        }
    } else {
        CZrUnitsFormatter* formatter = GetUnitsFormatter();
        if (!formatter || formatter->AngleToString(text, *defaultValue, -1, -1, -1, flag) != OdRoadResult::kNormal)
            return CZrString();
    }
    return PromptLayout(prompt, {.defaultText = &text});
}

CZrString CZrUserIOImpl::BuildIntegerPromptWithNote(const CZrString& prompt, const int* defaultValue,
                                                    const CZrString& note)
{
    if (!defaultValue)
        return BuildPrompt(prompt);
    // Kept in a local because the parts below point at it until the layout is done.
    const CZrString text = IntegerText(GetUnitsFormatter(), *defaultValue);
    return PromptLayout(prompt, {.defaultText = &text, .note = &note});
}

CZrString CZrUserIOImpl::BuildIntegerPrompt(const CZrString& prompt, const int* defaultValue)
{
    if (!defaultValue)
        return BuildPrompt(prompt);
    const CZrString text = IntegerText(GetUnitsFormatter(), *defaultValue);
    return PromptLayout(prompt, {.defaultText = &text});
}

CZrString CZrUserIOImpl::BuildConfirmPrompt(const CZrString& subject, const CZrString* defaultText)
{
    // Laid out here and not by PromptLayout, because the keywords belong to the question itself,
    // after "Specify", and the subject stands in bold on its own line above.
    CZrString text(u"\n");
    if (defaultText && !defaultText->isEmpty())
        text += TrUserIO("Default:") + CZrString(u" <font color=\"") + CZrUtils::getKwdDefaultColor() +
                CZrString(u"\"><b>") + *defaultText + CZrString(u"</b></font><br> ");
    text += TrUserIO("Confirm:") + CZrString(u" <b>") + subject + CZrString(u"</b><br>") +
            PromptLine(TrUserIO("Specify") + CZrString(u" ") + m_resolver.GetKeywordsPromptInclOr(m_keywordPromptText));
    return text;
}

CZrString CZrUserIOImpl::BuildOptionPrompt(const CZrString* defaultText, const CZrString* prompt)
{
    CZrString text(u"\n");
    if (defaultText && !defaultText->isEmpty())
        text += TrUserIO("Default:") + CZrString(u" <font color=\"") + CZrUtils::getKwdDefaultColor() +
                CZrString(u"\"><b>") + *defaultText + CZrString(u"</b></font><br> ");
    // A null prompt asks "Specify option". Unlike PromptLayout, this writes the options line
    // without testing whether there are keywords.
    text += TrUserIO("Options:") + CZrString(u" ") + m_resolver.GetKeywordsPromptInclOr(m_keywordPromptText) +
            CZrString(u"<br>") + PromptLine(prompt ? *prompt : TrUserIO("Specify option"));
    return text;
}

void CZrUserIOImpl::EchoInput(const OdResBufPtr& answer)
{
    CZrExpressionParser* parser = GetParameterParser();
    // What the user typed shows where it was typed already. The answer is
    // the user's typing when its own token came so: a command typed at the
    // prompt leaves its parser marked as typed, but the cancel of an Esc
    // pressed later at one of its prompts was never typed, and shows.
    if (parser && (parser->IsSystemOutputSuppressed() || parser->IsLastTokenUserInput()))
        return;
    if (answer.isNull())
        return;
    // These two answers are shown as a quoted word, translated in the CZrMainTracker context, and
    // do not go through ConvertToString.
    if (answer->restype() == OdRoadResult::kCancel || answer->restype() == OdRoadResult::kError) {
        const char* word = answer->restype() == OdRoadResult::kCancel ? "Cancel" : "Error";
        Print(CZrUtils::quoteString(CZrString(QCoreApplication::translate("CZrMainTracker", word)), true), true);
        return;
    }
    CZrString text;
    CZrUtils::ConvertToString(text, answer.get());
    // Encoded because the output carries markup: an answer such as "a<b" would otherwise be read
    // as the start of a tag.
    Print(text.EncodeHTML(), false);
}

// Takes "2XP" and "2X" as the factor 2, and a bare "2" as a scale relative to the drawing limits.
// `factor` is written only when the result is kNormal.
int CZrUserIOImpl::ParseZoomScale(double* factor, const CZrString& text, CZrView* view)
{
    if (!factor)
        return OdRoadResult::kError;
    // Must outlive `end`, which points into its buffer.
    const std::wstring wide = text.toQString().toStdWString();
    wchar_t* end = nullptr;
    const double number = std::wcstod(wide.c_str(), &end);
    // `end` has not moved when the text starts with no number. wcstod also accepts "inf" and
    // "nan", which the second test refuses.
    if (end == wide.c_str() || !std::isfinite(number))
        return OdRoadResult::kError;
    const QString rest = QString::fromWCharArray(end);
    // Tested before the plain X, since "XP" starts with an X as well.
    if (rest.startsWith(QStringLiteral("XP"), Qt::CaseInsensitive)) {
        // A scale relative to paper space. This platform's views show model space,
        // where it is the plain factor; a zero or negative one makes no view.
        if (number <= 0.0)
            return OdRoadResult::kError;
        *factor = number;
        return OdRoadResult::kNormal;
    }
    if (rest.startsWith(QLatin1Char('X'), Qt::CaseInsensitive)) {
        *factor = number;
        return OdRoadResult::kNormal;
    }
    if (!rest.isEmpty())
        return OdRoadResult::kError;
    // A scale relative to the drawing limits.
    CZrDatabase* database = GetDatabase();
    // Only this form needs a view, so the X forms work with a null one.
    if (!database || !view)
        return OdRoadResult::kError;
    const OdGePoint2d low = database->getLIMMIN();
    const OdGePoint2d high = database->getLIMMAX();
    const double width = high.x - low.x;
    const double height = high.y - low.y;
    // Written as negated comparisons so that limits that are not a number are refused along with
    // empty or reversed ones, before the divisions below.
    if (!(width > 0.0) || !(height > 0.0))
        return OdRoadResult::kError;
    // The smaller ratio wins. With a field of 200 by 100, limits of 400 by 100 and the number 1,
    // `a` is 0.5 and `b` is 1, so the factor is 0.5.
    const double a = view->GetFieldWidth() * number / width;
    const double b = number * view->GetFieldHeight() / height;
    *factor = b > a ? a : b;
    return OdRoadResult::kNormal;
}
