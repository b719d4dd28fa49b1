#pragma once

#include <QString>

#include <vector>

// One linetype of a .lin file: its name, its description and its dashes
// (positive a dash, negative a gap, 0 a dot), in drawing units.
struct LinetypeDefinition
{
    QString name;
    QString description;
    std::vector<double> dashes;
};

// The simple linetypes of a .lin file's text, in the file's order. A
// definition with text or shapes in its dashes, with more dashes than a
// drawing keeps, or with a number that does not read, is left out and named
// in `skipped`.
std::vector<LinetypeDefinition> ReadLinetypeFile(const QString& text, QStringList* skipped = nullptr);

// The file shipped with the program, found along the support paths.
inline QString ShippedLinetypeFileName()
{
    return QStringLiteral("orvel.lin");
}
