#pragma once

#include <QString>

#include <utility>
#include <vector>

// One tile of a dialog definition as the file states it: its kind, its key
// (empty for tiles nobody addresses), its attributes in file order and, for
// rows, columns and boxes, the tiles inside it.
struct DialogTileDefinition
{
    QString kind;
    QString key;
    int line = 0;
    std::vector<std::pair<QString, QString>> attributes;
    std::vector<DialogTileDefinition> children;

    // The attribute's text, or `fallback` when the file does not give it.
    QString Attribute(const QString& name, const QString& fallback = QString()) const;
    bool IsContainer() const;
};

// A named dialog: its own attributes (the title is its label) and its tiles.
struct DialogDefinition
{
    QString name;
    int line = 0;
    std::vector<std::pair<QString, QString>> attributes;
    std::vector<DialogTileDefinition> children;

    QString Attribute(const QString& name, const QString& fallback = QString()) const;
};

// Every dialog of one definition file.
struct DialogDefinitionFile
{
    QString path;
    std::vector<DialogDefinition> dialogs;

    const DialogDefinition* Find(const QString& name) const;
};

// Reads the dialog-definition language (docs/dialog-definitions.md). On a
// mistake `error` holds "<file>:<line>: <what is wrong>", `file` is left as
// it was and the result is false: a file with one bad line loads nothing.
bool ParseDialogDefinitions(const QString& text, const QString& fileName, DialogDefinitionFile& file, QString& error);
