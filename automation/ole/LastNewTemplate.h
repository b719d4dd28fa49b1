#pragma once

#include <QString>

class CZrProfile;

// A new embedded drawing starts, when the profile names no template for new
// drawings, from the template the user last made a new drawing from. The
// program remembers that template where this library cannot reach, so it
// installs its lookup here (folder and file name, both empty when none).
using LastNewTemplateLookup = void (*)(CZrProfile* profile, QString& folder, QString& fileName);
void SetLastNewTemplateLookup(LastNewTemplateLookup lookup);

// The remembered template of `profile` as one name, the folder followed
// directly by the file name; empty without a lookup or a remembered file.
QString LastNewTemplateOf(CZrProfile* profile);
