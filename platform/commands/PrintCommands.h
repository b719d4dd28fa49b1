#pragma once

class OdEdCommandStack;

// "PRINT": previews the current layout's page and, when the preview is
// answered with Print, writes the page to a PDF file named at the prompt.
void RegisterPrintCommands(OdEdCommandStack* stack);
void UnregisterPrintCommands(OdEdCommandStack* stack);
