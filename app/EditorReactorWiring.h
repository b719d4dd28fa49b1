#pragma once

#include "documents/CZrEditorReactorImpl.h"

class CZrDocumentManager;
class ProgramWindows;
class ServicesEnvironment;

// Gives the editor reactor the panels it reaches: the status bar's mode-macro
// text and the profile's menu file once the main window exists. The
// translators follow LANGUAGE through the program's language reactor
// (LoadTranslators).
void WireEditorReactorPanels(CZrEditorReactorImpl::Panels& panels, const ProgramWindows& windows,
                             ServicesEnvironment& environment, CZrDocumentManager& documents);
