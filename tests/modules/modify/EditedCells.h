#pragma once

#include "tests/support/PrivateProgramHome.h"
#include "tests/support/PythonRun.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

// Runs editing scripts through the real program on a copy of the fixture of
// cells (tests/data/dxf/editing-cells.dxf: one cell every 1000 units along X)
// and reads the saved drawing back with ezdxf, one entity a line (see
// describe_geometry.py).
class EditedCells : protected PrivateProgramHome
{
protected:
    // The saved drawing's description after `script` ran on the fixture; an
    // empty list when the run or the read failed (`errors` tells).
    QStringList RunOnCells(const QString& name, const QString& script, QString* errors = nullptr) const
    {
        const QString drawing = Path(QStringLiteral("work/") + name + QStringLiteral(".dxf"));
        QFile::remove(drawing);
        if (!QFile::copy(QStringLiteral(ORVEL_TEST_DATA_DIR "/dxf/editing-cells.dxf"), drawing))
            return {};
        QFile::setPermissions(drawing, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const QString saved = Path(QStringLiteral("work/") + name + QStringLiteral("-saved.dxf"));
        const QString text =
            QStringLiteral("SETVAR LOGFILEMODE 1\n") + script + QStringLiteral("_SAVE %1\n_EXIT\n").arg(saved);
        if (!RunScriptOn(drawing, Script(name + QStringLiteral(".scr"), text), {}, errors))
            return {};
        return Describe(saved);
    }

    // With `withProperties` each line ends with the entity's layer, colour,
    // linetype, linetype scale and lineweight in brackets.
    static QStringList Describe(const QString& path, bool withProperties = false)
    {
        QStringList arguments{QStringLiteral(ORVEL_MODIFY_TEST_DIR "/describe_geometry.py"), path};
        if (withProperties)
            arguments << QStringLiteral("--properties");
        return PythonPrinted(arguments).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // The drawing RunOnCells(`name`, ...) saved, described with properties.
    QStringList PropertiesAfter(const QString& name) const
    {
        return Describe(Path(QStringLiteral("work/") + name + QStringLiteral("-saved.dxf")), true);
    }

    // The lines of a description that lie in cell `k` (X from 1000 k - 500
    // to 1000 k + 500 by the first point named).
    static QStringList InCell(const QStringList& described, int k)
    {
        QStringList cell;
        for (const QString& line : described) {
            const QStringList words = line.split(QLatin1Char(' '));
            for (const QString& word : words) {
                const QStringList xy = word.split(QLatin1Char(','));
                bool ok = false;
                const double x = xy.size() >= 2 ? xy[0].toDouble(&ok) : 0.0;
                if (!ok)
                    continue;
                if (x >= 1000.0 * k - 500.0 && x < 1000.0 * k + 500.0)
                    cell << line;
                break;
            }
        }
        return cell;
    }

    // What one cell holds after the script: lines it must and must not hold.
    struct CellExpectation
    {
        int cell;
        std::vector<const char*> present;
        std::vector<const char*> absent;
    };
    static void ExpectCells(const QStringList& described, std::initializer_list<CellExpectation> expected)
    {
        for (const CellExpectation& e : expected) {
            const QStringList cell = InCell(described, e.cell);
            for (const char* line : e.present)
                EXPECT_TRUE(cell.contains(QLatin1String(line))) << "cell " << e.cell << " lacks " << line << "\n"
                                                                << cell.join('\n').toStdString();
            for (const char* line : e.absent)
                EXPECT_FALSE(cell.contains(QLatin1String(line))) << "cell " << e.cell << " still has " << line;
        }
    }
};
