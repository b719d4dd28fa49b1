#pragma once

#include <QString>

#include <map>

// Upper-case alias to upper-case command.
using AliasTable = std::map<QString, QString>;

// Reads the "record" elements of an alias file into the table. The first time
// a file is read its content is kept beside it as "<base name>.bak", the
// baseline against which a later release merges the user's changes.
void ReadAliasFile(const QString& filePath, AliasTable& table);
