#pragma once

#include "platform/kernel/CZrEditorReactor.h"

#include <QString>

class CZrApplication;

// The folder of a language number (1 to 20) below "messages": "german",
// "chinese/simplified", ...; empty for any other number.
QString LanguageFolder(int language);
// The language number of the system locale (what 0 stands for).
int SystemLanguageNumber();

// Installs the program's translations for a language (0: the system
// locale's): six modules "kernel", "commands", "gui", "properties", "qt" and
// "extcommands" from "messages/<language folder>" beside the program (or
// "messages" itself), each loaded only when the one before it loaded.
void LoadTranslators(CZrApplication& application, int language);

// Installs the translations again whenever the LANGUAGE variable changes.
class LanguageTranslatorsReactor final : public CZrEditorReactor
{
public:
    explicit LanguageTranslatorsReactor(CZrApplication& application) : m_application(application) {}
    void sysVarChanged(const OdDbDatabase* database, const OdString& name) override;

private:
    CZrApplication& m_application;
};
