/*
 * Works out how two settings files differ, storing the result as a third file of prefixed keys,
 * and replays such a file onto a settings file, using whole key maps in memory.
 */
#include "profiles/SettingsPatch.h"

#include "profiles/XmlSettingsFormat.h"

#include <QFile>
#include <QSaveFile>

namespace {

// Each prefix becomes an outer group in the XML, so a patch key counts one level more against
// kMaxXmlSettingsDepth.
const QString kAdded = QStringLiteral("added/");
const QString kChanged = QStringLiteral("changed/");
const QString kRemoved = QStringLiteral("removed/");

void WriteKeys(const QString& path, const SettingsKeyMap& map)
{
    // QSaveFile replaces the target only on commit, so a failed write leaves the old file in
    // place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    if (WriteXmlFile(file, map))
        file.commit();
    else
        file.cancelWriting();
}

} // namespace

void MakeSettingsPatch(const QString& profileFile, const QString& otherFile, const QString& patchFile)
{
    const SettingsKeyMap mine = ReadXmlFileAt(profileFile);
    SettingsKeyMap other = ReadXmlFileAt(otherFile);
    SettingsKeyMap patch;
    for (auto it = mine.cbegin(); it != mine.cend(); ++it) {
        auto found = other.find(it.key());
        if (found == other.end())
            patch.insert(kAdded + it.key(), it.value());
        else {
            if (found.value() != it.value())
                patch.insert(kChanged + it.key(), it.value());
            // Matched keys are dropped, so the leftovers exist only in the other file: a=1, b=2
            // against b=3, c=4 gives added/a=1, changed/b=2 and removed/c.
            other.erase(found);
        }
    }
    for (auto it = other.cbegin(); it != other.cend(); ++it)
        patch.insert(kRemoved + it.key(), QVariant());
    WriteKeys(patchFile, patch);
}

void ApplySettingsPatch(const QString& profileFile, const QString& patchFile)
{
    SettingsKeyMap target = ReadXmlFileAt(profileFile);
    const SettingsKeyMap patch = ReadXmlFileAt(patchFile);
    // Removals go first, so a key listed as both removed and added ends up present.
    for (auto it = patch.cbegin(); it != patch.cend(); ++it) {
        if (it.key().startsWith(kRemoved))
            target.remove(it.key().mid(kRemoved.size()));
    }
    for (auto it = patch.cbegin(); it != patch.cend(); ++it) {
        if (it.key().startsWith(kAdded))
            target.insert(it.key().mid(kAdded.size()), it.value());
        else if (it.key().startsWith(kChanged))
            target.insert(it.key().mid(kChanged.size()), it.value());
    }
    WriteKeys(profileFile, target);
}
