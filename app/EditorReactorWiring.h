#pragma once

#include "documents/CZrEditorReactorImpl.h"

#include <functional>

class CZrDocumentManager;
class CZrMainWindowImpl;
class ServicesEnvironment;

// Gives the editor reactor the panels it reaches: the status bar's mode-macro
// text and the profile's menu file once the main window exists. The
// translators follow LANGUAGE through the program's language reactor
// (LoadTranslators).
void WireEditorReactorPanels(CZrEditorReactorImpl::Panels& panels, std::function<CZrMainWindowImpl*()> mainWindow,
                             ServicesEnvironment* environment, CZrDocumentManager* documents);
