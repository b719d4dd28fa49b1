#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

class QIODevice;

// Full key paths ("profile/name") to values, ordered by key as written.
using SettingsKeyMap = QMap<QString, QVariant>;

// Reads a settings file of the "xml" format into the map. False, with the map
// left empty, when the content is not well-formed XML or has no document element.
bool ReadXmlFile(QIODevice& device, SettingsKeyMap& map);

// Writes the map as a settings file of the "xml" format. False only when the
// device refuses the bytes.
bool WriteXmlFile(QIODevice& device, const SettingsKeyMap& map);
