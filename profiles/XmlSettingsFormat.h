#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

class QIODevice;

// Full key paths ("profile/name") to values, ordered by key as written.
using SettingsKeyMap = QMap<QString, QVariant>;
// The same as a list: in the map's order, each key once.
using SettingsKeyList = std::vector<std::pair<QString, QVariant>>;
// A key and its value held elsewhere, for writing without copying either.
struct SettingsKeyRef
{
    const QString* path;
    const QVariant* value;
};

// Deepest nesting of groups, settings and list items below the document
// element; far beyond any key path the program writes.
constexpr int kMaxXmlSettingsDepth = 64;

// Reads a settings file of the "xml" format into the map. False, with the map
// left empty, when the content is not well-formed XML, has no document element
// or nests deeper than kMaxXmlSettingsDepth.
bool ReadXmlFile(QIODevice& device, SettingsKeyMap& map);
// As ReadXmlFile, into a list in the map's order: cheaper for a reader that
// only walks the keys once.
bool ReadXmlFile(QIODevice& device, SettingsKeyList& keys);
// Which parser reads a file's content. The quick one reads the plain layout
// the program writes and gives up on anything else, which the general XML
// reader then reads; each alone serves to hold the other to the same result.
enum class XmlSettingsParser
{
    QuickThenGeneral,
    QuickOnly, // false also when the quick parser gave up
    GeneralOnly,
};
// The same from a file's whole content.
bool ReadXmlFile(const QByteArray& bytes, SettingsKeyList& keys,
                 XmlSettingsParser parser = XmlSettingsParser::QuickThenGeneral);
// The keys of the settings file at `path`: none when it cannot be opened or
// read.
SettingsKeyMap ReadXmlFileAt(const QString& path);

// Writes the map as a settings file of the "xml" format. False when the device
// refuses the bytes, a value cannot be written as XML, or a key lies deeper
// than kMaxXmlSettingsDepth (nothing is written then).
bool WriteXmlFile(QIODevice& device, const SettingsKeyMap& map);
// As WriteXmlFile, from keys in any order (each key once): the file is the
// one the map of the same keys gives.
bool WriteXmlFile(QIODevice& device, std::vector<SettingsKeyRef> keys);
