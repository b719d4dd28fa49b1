#pragma once

#include <QString>

class CZrProfile;

// The template the user last made a new drawing from, as the profile
// remembers it: a folder and a file name (both empty when none is remembered).
// Kept in the profile's group "last_new_drawing", keys "template_folder" and
// "template_file".
void GetLastNewFileTemplatePath(CZrProfile* profile, QString& folder, QString& fileName);
void SetLastNewFileTemplatePath(CZrProfile* profile, const QString& folder, const QString& fileName);

// The template a new drawing at start-up starts from: the remembered one when
// AUTONEW is on and a file name is remembered, else none (empty).
QString StartupNewDrawingTemplate(bool autoNew, CZrProfile* profile);
