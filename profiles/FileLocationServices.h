#pragma once

#include <QString>

class CZrSettings;

// What a profile's file locations need from the rest of the program: the
// variables that keep two of the locations, the language, the file search of
// the services object, the program's folder and its customisation file's
// language folders. The services object implements it; the defaults answer
// as a program without those parts would.
class FileLocationServices
{
public:
    virtual ~FileLocationServices() = default;

    // The program's folder; "../Default Files" lies beside it.
    virtual QString ProgramFolder() const;
    virtual QString ApplicationFilePath() const;
    // The variable LANGUAGE: 1 to 20 a language, 0 the system locale's.
    virtual int Language() const { return 0; }
    // The folder name of a language with a separator before and after it
    // ("/en/"); empty when the language has none.
    virtual QString LanguageFolderName(int language) const;
    // The variables SAVEFILEPATH and XLOADPATH; their setters judge the value.
    virtual QString AutoSavePath() const { return m_autoSavePath; }
    virtual void SetAutoSavePath(const QString& path) { m_autoSavePath = path; }
    virtual QString TempXrefPath() const { return m_tempXrefPath; }
    virtual void SetTempXrefPath(const QString& path) { m_tempXrefPath = path; }
    // The user's documents folder.
    virtual QString DocumentsFolder() const;
    // The variable FCTEMPLATE: the template a quick new drawing starts from.
    virtual QString DrawingTemplateName() const { return {}; }
    // The file search along the current profile's paths; empty when nothing is found.
    virtual QString FindFile(const QString& name, int fileKind) const;
    // The services object makes its temporary file in the temporary folder.
    virtual void TempFolderReady(const QString&) {}
    // A folder the user named cannot be used (the reason); the default stands in.
    virtual void FolderRefused(const QString&) {}
    // The System preference "HelpFileName" of the current profile.
    virtual QString HelpFileName() const { return {}; }
    // The fixed profile's store, where the last system temporary folder is kept; null without one.
    virtual CZrSettings* FixedProfileStore() const { return nullptr; }

private:
    QString m_autoSavePath;
    QString m_tempXrefPath;
};
