// MTEXT: a paragraph text in a box given by two corners (or a width), its
// lines typed one by one until an empty line; each line is a paragraph.
#include "modules/common/DraftingSession.h"
#include "modules/draw/DrawingCommandBodies.h"
#include "modules/draw/DrawingPreview.h"
#include "modules/draw/DrawingRequests.h"
#include "modules/draw/TextStyles.h"

#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbMText.h"

#include <QObject>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The values are the positions, counted from 0, of the words in the keyword string that run()
// gives to AskPoint, so both lists must change together: Rotation is the fourth word and kRotation
// is 3.
enum BoxKeyword
{
    kHeight,
    kJustify,
    kLineSpacing,
    kRotation,
    kStyle,
    kWidth
};

// The attachment point within the box: its column (0 left, 1 centre, 2
// right) and row (0 top, 1 middle, 2 bottom).
OdGePoint3d AttachmentIn(OdDbMText::AttachmentPoint attachment, const OdGePoint3d& a, const OdGePoint3d& b)
{
    // The attachment values count from 1, row by row from the top left. Value 6 gives index 5, so
    // column 2 and row 1: the right edge at middle height.
    const int index = int(attachment) - 1;
    const int column = index % 3, row = index / 3;
    const double left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const double top = std::max(a.y, b.y), bottom = std::min(a.y, b.y);
    const double x = column == 0 ? left : column == 1 ? (left + right) / 2.0 : right;
    const double y = row == 0 ? top : row == 1 ? (top + bottom) / 2.0 : bottom;
    return OdGePoint3d(x, y, a.z);
}

// Holds the settings of one MTEXT while the user is asked for its box. run() repeats the corner
// question until a corner or a width settles the box, then reads the lines; option() changes the
// settings in between, and the entity is created only once there is text. The session is held by
// reference and has to outlive the command.
class MTextCommand
{
public:
    explicit MTextCommand(const DraftingSession& session)
        : m_session(session), m_io(session.io()), m_style(TextStyleOf(session.database().getTEXTSTYLE()))
    {
        // A style with a fixed height above 0 dictates the text height; otherwise TEXTSIZE
        // supplies it. The member's initial 2.5 is overwritten in either case.
        m_height = m_style.fixedHeight > 0.0 ? m_style.fixedHeight : session.database().getTEXTSIZE();
    }

    void run()
    {
        m_session.message(CurrentStyleLine(m_style, m_height));
        const Answer<OdGePoint3d> first = AskPoint(m_io, QObject::tr("Specify first corner:"));
        if (!first.hasValue())
            return;
        OdGePoint3d location;
        double width = 0.0;
        // An option leads back to this question with the settings changed; a corner or a width
        // leaves the loop, and an empty answer gives the command up.
        for (;;) {
            OdStaticRxObject<BasePointOnly> frame(first.value, OdEdBasePoint::kRectFrame);
            const Answer<OdGePoint3d> opposite = AskPoint(
                m_io, QObject::tr("Specify opposite corner or [Height/Justify/Line spacing/Rotation/Style/Width]:"),
                QStringLiteral("Height Justify Line Rotation Style Width"), &frame);
            if (opposite.isNothing())
                return;
            if (opposite.hasValue()) {
                // Only the horizontal distance becomes the width: corners (10, 5) and (4, 1) give
                // 6. The vertical one just helps to place the attachment point, which follows the
                // justification chosen so far.
                width = std::fabs(opposite.value.x - first.value.x);
                location = AttachmentIn(m_attachment, first.value, opposite.value);
                break;
            }
            if (opposite.isKeyword(kWidth)) {
                OdStaticRxObject<ValueFrom> band(first.value);
                const Answer<double> given = AskDistance(m_io, QObject::tr("Specify width:"), {}, &band);
                if (!given.hasValue())
                    return;
                width = given.value;
                // With a typed width there is no second corner to place the attachment point by,
                // so the first corner itself is the location, whatever the justification.
                location = first.value;
                break;
            }
            option(opposite.keyword, first.value);
        }
        QStringList lines;
        for (;;) {
            const OdString line = AskText(m_io, QObject::tr("MText:"));
            if (line.isEmpty())
                break;
            lines << line.toQString();
        }
        if (lines.isEmpty())
            return;
        OdDbMTextPtr text = OdDbMText::createObject();
        // The defaults go in first so that the values chosen in the command, set after them, are
        // the ones that stay.
        text->setDatabaseDefaults(&m_session.database());
        text->setTextStyle(m_style.id);
        text->setLocation(location);
        text->setTextHeight(m_height);
        text->setWidth(width);
        text->setAttachment(m_attachment);
        text->setRotation(m_rotation);
        text->setLineSpacingFactor(m_spacing);
        // MTEXT marks a paragraph break with \P, so the typed lines "one" and "two" are stored as
        // one\Ptwo.
        text->setContents(OdString(lines.join(QStringLiteral("\\P"))));
        m_session.addEntity(text.get());
    }

private:
    void option(int keyword, const OdGePoint3d& first)
    {
        switch (keyword) {
        case kHeight: {
            OdStaticRxObject<ValueFrom> band(first);
            const Answer<double> height =
                AskDistance(m_io, QObject::tr("Specify height <%1>:").arg(Shown(m_height)), {}, &band, m_height);
            if (height.hasValue()) {
                m_height = height.value;
                // The height also becomes the drawing's TEXTSIZE, from which the next MTEXT starts
                // when its style has no fixed height.
                m_session.database().setTEXTSIZE(height.value);
            }
            break;
        }
        case kJustify: {
            const int chosen = AskKeyword(m_io, QObject::tr("Enter justification [TL/TC/TR/ML/MC/MR/BL/BC/BR] <TL>:"),
                                          QStringLiteral("TL TC TR ML MC MR BL BC BR"), int(m_attachment) - 1);
            // Keyword positions run from 0 and attachment values from 1, hence the shift in both
            // directions: BR is position 8 and becomes 9. A position outside the list leaves the
            // justification as it was.
            if (chosen >= 0 && chosen < 9)
                m_attachment = OdDbMText::AttachmentPoint(chosen + 1);
            break;
        }
        case kLineSpacing: {
            const Answer<double> factor = AskDistance(
                m_io, QObject::tr("Enter line spacing factor <%1>:").arg(Shown(m_spacing)), {}, nullptr, m_spacing);
            if (factor.hasValue() && factor.value >= 0.25 && factor.value <= 4.0)
                m_spacing = factor.value;
            else if (factor.hasValue())
                m_session.message(QObject::tr("The line spacing factor lies between 0.25 and 4."));
            break;
        }
        case kRotation: {
            OdStaticRxObject<ValueFrom> band(first);
            const Answer<double> angle = AskAngle(m_io, QObject::tr("Specify rotation angle <0>:"), {}, &band, 0.0);
            if (angle.hasValue())
                m_rotation = angle.value;
            break;
        }
        case kStyle:
            m_style = AskTextStyle(m_session, m_style);
            // A fixed height replaces even a height typed earlier; a style without one keeps the
            // height in use.
            if (m_style.fixedHeight > 0.0)
                m_height = m_style.fixedHeight;
            break;
        default:
            break;
        }
    }

    const DraftingSession& m_session;
    OdDbUserIO& m_io;
    CurrentTextStyle m_style;
    double m_height = 2.5;
    double m_rotation = 0.0;
    double m_spacing = 1.0;
    OdDbMText::AttachmentPoint m_attachment = OdDbMText::kTopLeft;
};

} // namespace

void RunMtext(OdEdCommandContext* context)
{
    const DraftingSession session(context);
    MTextCommand(session).run();
}
