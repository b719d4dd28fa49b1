#pragma once

#include <QString>

#include <vector>

// A text or shape a pattern places at the end of a dash, as a .lin file
// writes it after the dash: ["TEXT",STYLE,S=scale,R=turn,X=along,Y=across]
// or [SHAPE,FILE,...], A= for a turn from the drawing's X axis instead of
// from the line; turns in degrees, lengths in drawing units.
struct LinetypeFileInscription
{
    std::size_t dash = 0;
    bool isText = true;
    QString value; // the text, or the shape's name
    QString style; // the text style, or the shape file
    double scale = 1.0;
    double rotation = 0.0;
    bool absolute = false;
    double x = 0.0, y = 0.0;
};

// One linetype of a .lin file: its name, its description, its dashes
// (positive a dash, negative a gap, 0 a dot), in drawing units, and the
// texts and shapes it places.
struct LinetypeDefinition
{
    QString name;
    QString description;
    std::vector<double> dashes;
    std::vector<LinetypeFileInscription> inscriptions;
};

// The linetypes of a .lin file's text, in the file's order. A definition
// with more dashes than a drawing keeps, with a text or shape that does not
// read, or with a number that does not read, is left out and named in
// `skipped`.
std::vector<LinetypeDefinition> ReadLinetypeFile(const QString& text, QStringList* skipped = nullptr);

// The file shipped with the program, found along the support paths.
inline QString ShippedLinetypeFileName()
{
    return QStringLiteral("orvel.lin");
}
