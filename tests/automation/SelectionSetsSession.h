#pragma once

// A client's session of the real program on a drawing of three lines and a
// circle, with the document's selection sets at hand.
#include "tests/support/AutomationClient.h"

#include <QString>

class SelectionSetsSession : public AutomationSessionTest
{
protected:
    // Starts on the drawing `name`: lines from (0, y) to (10, y) at y 0,
    // `gap` and twice `gap`, and a circle of radius 2 at (`circleX`, 0).
    void StartOnLinesAndCircle(const QString& name, double gap, double circleX)
    {
        QString entities;
        for (int line = 0; line < 3; ++line)
            entities +=
                QStringLiteral("0\nLINE\n8\n0\n10\n0\n20\n%1\n30\n0.0\n11\n10\n21\n%1\n31\n0.0\n").arg(line * gap);
        const QString drawing =
            Write(QStringLiteral("work/") + name,
                  QStringLiteral("0\nSECTION\n2\nENTITIES\n") + entities +
                      QStringLiteral("0\nCIRCLE\n8\n0\n10\n%1\n20\n0.0\n30\n0.0\n40\n2.0\n0\nENDSEC\n0\nEOF\n")
                          .arg(circleX, 0, 'f', 1));
        StartSession({"-nologo", drawing});
        sets = ChannelClient::ObjectOf(client.Get(doc, "SelectionSets"));
        ASSERT_NE(sets, 0);
    }

    qint64 sets = 0;
};
