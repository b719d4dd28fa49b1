#pragma once

#include <QString>

// The keys that turn the other file into the profile file: "added/<key>" and
// "changed/<key>" with the profile file's value, "removed/<key>" with none.
// Keys compare exactly. A file that cannot be read counts as empty.
void MakeSettingsPatch(const QString& profileFile, const QString& otherFile, const QString& patchFile);

// Applies such a patch to the profile file: removed keys go, added and changed
// keys take the patch's value.
void ApplySettingsPatch(const QString& profileFile, const QString& patchFile);
