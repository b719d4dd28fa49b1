// TEXT and DTEXT: single-line texts at a point by a justification, with a
// height and a rotation. TEXT takes one line; DTEXT takes line after line,
// each below the one before, until an empty line.
#include "modules/common/DraftingSession.h"
#include "modules/draw/DrawingCommandBodies.h"
#include "modules/draw/DrawingPreview.h"
#include "modules/draw/DrawingRequests.h"
#include "modules/draw/TextStyles.h"

#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbText.h"

#include <QCoreApplication>
#include <QObject>
#include <QStringList>

#include <array>
#include <cmath>
#include <optional>

namespace {

// A justification: the keyword that names it, the prompt for its point and
// its horizontal and vertical modes. Align and Fit take two points.
struct Justification
{
    // Joined into the keyword list of the prompts by JustificationKeywords, so it must not contain
    // a space.
    const char* keyword;
    // Only marked for translation here; askPlacement translates it under the same "Text" context
    // when it asks.
    const char* prompt;
    OdDb::TextHorzMode horizontal;
    OdDb::TextVertMode vertical;
};

// The order carries meaning: keyword answers are turned into indexes of this table, and the first
// entry is the default of TextPlacement. The option list written out in askPlacement's prompt
// follows the same order.
constexpr std::array kJustifications{
    Justification{"Left", QT_TRANSLATE_NOOP("Text", "Specify start point of text:"), OdDb::kTextLeft, OdDb::kTextBase},
    Justification{"Center", QT_TRANSLATE_NOOP("Text", "Specify center point of text:"), OdDb::kTextCenter,
                  OdDb::kTextBase},
    Justification{"Right", QT_TRANSLATE_NOOP("Text", "Specify right endpoint of text baseline:"), OdDb::kTextRight,
                  OdDb::kTextBase},
    Justification{"Align", QT_TRANSLATE_NOOP("Text", "Specify first endpoint of text baseline:"), OdDb::kTextAlign,
                  OdDb::kTextBase},
    Justification{"Middle", QT_TRANSLATE_NOOP("Text", "Specify middle point of text:"), OdDb::kTextMid,
                  OdDb::kTextBase},
    Justification{"Fit", QT_TRANSLATE_NOOP("Text", "Specify first endpoint of text baseline:"), OdDb::kTextFit,
                  OdDb::kTextBase},
    Justification{"TL", QT_TRANSLATE_NOOP("Text", "Specify top-left point of text:"), OdDb::kTextLeft, OdDb::kTextTop},
    Justification{"TC", QT_TRANSLATE_NOOP("Text", "Specify top-center point of text:"), OdDb::kTextCenter,
                  OdDb::kTextTop},
    Justification{"TR", QT_TRANSLATE_NOOP("Text", "Specify top-right point of text:"), OdDb::kTextRight,
                  OdDb::kTextTop},
    Justification{"ML", QT_TRANSLATE_NOOP("Text", "Specify middle-left point of text:"), OdDb::kTextLeft,
                  OdDb::kTextVertMid},
    Justification{"MC", QT_TRANSLATE_NOOP("Text", "Specify middle point of text:"), OdDb::kTextCenter,
                  OdDb::kTextVertMid},
    Justification{"MR", QT_TRANSLATE_NOOP("Text", "Specify middle-right point of text:"), OdDb::kTextRight,
                  OdDb::kTextVertMid},
    Justification{"BL", QT_TRANSLATE_NOOP("Text", "Specify bottom-left point of text:"), OdDb::kTextLeft,
                  OdDb::kTextBottom},
    Justification{"BC", QT_TRANSLATE_NOOP("Text", "Specify bottom-center point of text:"), OdDb::kTextCenter,
                  OdDb::kTextBottom},
    Justification{"BR", QT_TRANSLATE_NOOP("Text", "Specify bottom-right point of text:"), OdDb::kTextRight,
                  OdDb::kTextBottom},
};

// For these two the baseline's ends set the rotation, so askPlacement asks for a second point
// instead of an angle, and addText fits the text between the ends.
bool TwoPoints(const Justification& j)
{
    return j.horizontal == OdDb::kTextAlign || j.horizontal == OdDb::kTextFit;
}

QString JustificationKeywords()
{
    QStringList words;
    for (const Justification& j : kJustifications)
        words << QString::fromLatin1(j.keyword);
    return words.join(QLatin1Char(' '));
}

// Where the first line goes and how it stands.
struct TextPlacement
{
    // Points into the constant table, so it stays valid however often the placement is copied.
    // Left on the baseline applies when a point is given straight away.
    const Justification* justification = &kJustifications[0];
    OdGePoint3d point;  // the start point, or the alignment point
    OdGePoint3d second; // Align and Fit: the baseline's other end
    // For Align this is only a starting value, since fitting to the baseline decides the real
    // height.
    double height = 0.0;
    // In radians, as the sine and cosine in run() expect.
    double rotation = 0.0;
};

// Asks once for a placement, then adds one text or many from it. TEXT and DTEXT differ only in
// m_manyLines; each line is a separate text entity.
class TextCommand
{
public:
    TextCommand(const DraftingSession& session, bool manyLines)
        : m_session(session), m_io(session.io()), m_manyLines(manyLines),
          m_style(TextStyleOf(session.database().getTEXTSTYLE()))
    {}

    void run()
    {
        OdDbDatabase& database = m_session.database();
        // A style with its own height overrides TEXTSIZE, here and again in askPlacement.
        m_session.message(
            CurrentStyleLine(m_style, m_style.fixedHeight > 0.0 ? m_style.fixedHeight : database.getTEXTSIZE()));
        const std::optional<TextPlacement> placement = askPlacement();
        if (!placement)
            return;
        // A working copy that moves down line by line; justification, rotation and height carry
        // over from the first.
        TextPlacement line = *placement;
        for (;;) {
            // An empty answer ends the command, even at the first line, and the lines already
            // added stay.
            const OdString text = AskText(m_io, QObject::tr("Enter text:"));
            if (text.isEmpty())
                return;
            // Aligned text is as high as its line makes it.
            const double height = addText(line, text);
            if (!m_manyLines)
                return;
            // The next line stands one line spacing below, across the rotation.
            const double spacing = height * 5.0 / 3.0;
            // Down is the text's own downward direction. At height 3 the spacing is 5: rotation 0
            // moves the next line by (0,-5), a quarter turn moves it by (5,0).
            const OdGeVector3d down(std::sin(line.rotation) * spacing, -std::cos(line.rotation) * spacing, 0.0);
            line.point += down;
            // The baseline's other end moves by the same step, so Align and Fit lines keep the
            // length and angle of the first baseline.
            line.second += down;
        }
    }

private:
    // Collects point, height and rotation in that order and gives none as soon as a question goes
    // unanswered. A style or TEXTSIZE changed on the way stays changed even then.
    std::optional<TextPlacement> askPlacement()
    {
        TextPlacement placement;
        for (;;) {
            // A justification is taken here as well, as drafters type it
            // without Justify first.
            const Answer<OdGePoint3d> start =
                AskPoint(m_io, QObject::tr("Specify start point of text or [Justify/Style]:"),
                         QStringLiteral("Justify Style ") + JustificationKeywords());
            if (start.hasValue()) {
                placement.point = start.value;
                break;
            }
            // Asks again after a style change. The new style matters below, as it decides whether
            // a height is asked for.
            if (start.isKeyword(1)) {
                m_style = AskTextStyle(m_session, m_style);
                continue;
            }
            // Justify and Style take keywords 0 and 1, so the table starts at 2: typing TL gives
            // keyword 8 and index 6. Adding an option before the justifications means changing the
            // offset.
            int chosen = start.kind == Answer<OdGePoint3d>::Kind::Keyword ? start.keyword - 2 : -1;
            if (start.isKeyword(0))
                chosen = AskKeyword(
                    m_io,
                    QObject::tr("Enter an option [Left/Center/Right/Align/Middle/Fit/TL/TC/TR/ML/MC/MR/BL/BC/BR]:"),
                    JustificationKeywords());
            // Catches an answer that was no keyword at all as well as a Justify question left
            // without a choice.
            if (chosen < 0 || chosen >= int(kJustifications.size()))
                return std::nullopt;
            placement.justification = &kJustifications[std::size_t(chosen)];
            const Answer<OdGePoint3d> point =
                AskPoint(m_io, QCoreApplication::translate("Text", placement.justification->prompt));
            if (!point.hasValue())
                return std::nullopt;
            placement.point = point.value;
            break;
        }
        const Justification& j = *placement.justification;
        OdDbDatabase& database = m_session.database();
        if (TwoPoints(j)) {
            OdStaticRxObject<BasePointOnly> band(placement.point);
            const Answer<OdGePoint3d> second =
                AskPoint(m_io, QObject::tr("Specify second endpoint of text baseline:"), {}, &band);
            // Two equal points give no direction for the baseline, so the command stops here.
            if (!second.hasValue() || second.value.isEqualTo(placement.point))
                return std::nullopt;
            placement.second = second.value;
            // From (0,0) to (5,5) this is a quarter of pi. Picking the ends from right to left
            // turns the text upside down.
            placement.rotation = std::atan2(second.value.y - placement.point.y, second.value.x - placement.point.x);
        }
        placement.height = m_style.fixedHeight > 0.0 ? m_style.fixedHeight : database.getTEXTSIZE();
        // The height is not asked for when the style fixes it, nor for Align, where the baseline's
        // length settles it. Fit still asks, as only its width is adjusted.
        if (m_style.fixedHeight <= 0.0 && j.horizontal != OdDb::kTextAlign) {
            OdStaticRxObject<ValueFrom> band(placement.point);
            const Answer<double> height = AskDistance(
                m_io, QObject::tr("Specify height <%1>:").arg(Shown(placement.height)), {}, &band, placement.height);
            if (!height.hasValue())
                return std::nullopt;
            placement.height = height.value;
            // Kept in the drawing, so the next text offers this height as its default.
            database.setTEXTSIZE(height.value);
        }
        // Align and Fit already have their rotation from the two points.
        if (!TwoPoints(j)) {
            OdStaticRxObject<ValueFrom> band(placement.point);
            const Answer<double> rotation =
                AskAngle(m_io, QObject::tr("Specify rotation angle of text <0>:"), {}, &band, 0.0);
            if (!rotation.hasValue())
                return std::nullopt;
            placement.rotation = rotation.value;
        }
        return placement;
    }

    // Adds the line of text; its height.
    double addText(const TextPlacement& line, const OdString& contents)
    {
        const Justification& j = *line.justification;
        OdDbTextPtr text = OdDbText::createObject();
        // Defaults come first so that the style, height and modes set afterwards have the last
        // word.
        text->setDatabaseDefaults(&m_session.database());
        text->setTextStyle(m_style.id);
        text->setHeight(line.height);
        text->setRotation(line.rotation);
        text->setTextString(contents);
        text->setHorizontalMode(j.horizontal);
        text->setVerticalMode(j.vertical);
        // The placement of the points depends on the justification: both ends for Align and Fit,
        // the position alone for plain Left, and an alignment point for the others.
        if (TwoPoints(j)) {
            text->setPosition(line.point);
            text->setAlignmentPoint(line.second);
            // Filed as drawn: Align's height and Fit's width factor fill the baseline.
            text->fitToBaseline();
        } else if (j.horizontal == OdDb::kTextLeft && j.vertical == OdDb::kTextBase) {
            text->setPosition(line.point);
        } else {
            // The alignment point is the one that counts here; the position is only a start until
            // adjustAlignment works it out. That needs the contents, style, height and modes, so
            // they are all set before.
            text->setPosition(line.point);
            text->setAlignmentPoint(line.point);
            // The first point follows from the alignment point and the glyphs.
            text->adjustAlignment(&m_session.database());
        }
        m_session.addEntity(text.get());
        // Read back from the entity instead of from `line`, because fitToBaseline may have changed
        // it, and run() spaces the next line by it.
        return text->height();
    }

    const DraftingSession& m_session;
    OdDbUserIO& m_io;
    bool m_manyLines;
    // Starts as the drawing's TEXTSTYLE and is replaced when the Style option is used, so texts
    // added later take the new style.
    CurrentTextStyle m_style;
};

} // namespace

void RunText(OdEdCommandContext* context)
{
    const DraftingSession session(context);
    TextCommand(session, false).run();
}

void RunDtext(OdEdCommandContext* context)
{
    const DraftingSession session(context);
    TextCommand(session, true).run();
}
