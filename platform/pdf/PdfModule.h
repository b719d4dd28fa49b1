#pragma once

// Makes "PdfModuleVI" loadable through the dynamic linker. While it is
// loaded, PDF underlays have a size and are drawn: their page is rendered and
// keyed through the PDF definition class's OdPdfKeyPE extension.
void RegisterPdfModule();
void UnregisterPdfModule();
