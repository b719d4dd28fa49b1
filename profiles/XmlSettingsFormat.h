#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

class QIODevice;

// Full key paths ("profile/name") to values, ordered by key as written.
using SettingsKeyMap = QMap<QString, QVariant>;

// Deepest nesting of groups, settings and list items below the document
// element; far beyond any key path the program writes.
constexpr int kMaxXmlSettingsDepth = 64;

// Reads a settings file of the "xml" format into the map. False, with the map
// left empty, when the content is not well-formed XML, has no document element
// or nests deeper than kMaxXmlSettingsDepth.
bool ReadXmlFile(QIODevice& device, SettingsKeyMap& map);

// Writes the map as a settings file of the "xml" format. False when the device
// refuses the bytes, a value cannot be written as XML, or a key lies deeper
// than kMaxXmlSettingsDepth (nothing is written then).
bool WriteXmlFile(QIODevice& device, const SettingsKeyMap& map);
