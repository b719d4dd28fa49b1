#pragma once

#include <memory>

class CZrApplication;
class CZrApplicationsImpl;
class CZrDocumentManagerImpl;
class CZrHostAppServicesImpl;
class CZrModalWait;
class CZrProfileManagerImpl;
class CZrSystemServicesImpl;
class ProgramCustomisation;
class ProgramWindows;
class ProgramWindowServices;
struct DocumentEnvironment;

// What the documents' seams are answered from. All exist before the seams are
// filled and outlive the documents, except the host services, which the slot
// `host` holds only while their start-up step runs.
struct DocumentEnvironmentParts
{
    CZrApplication& application;
    CZrSystemServicesImpl& services;
    CZrDocumentManagerImpl& documents;
    CZrProfileManagerImpl& profiles;
    const std::unique_ptr<CZrHostAppServicesImpl>& host;
    CZrApplicationsImpl& applications;
    ProgramCustomisation& customisation;
    ProgramWindows& windows;
    ProgramWindowServices& windowServices;
    CZrModalWait& modalWait;
};

// Fills the document layer's seams once and for good (the document layer
// keeps them optional for its own tests; the program sets every one of these):
// the command window, new and read drawings, the log and temporary folders,
// start-up scripts, each document's input engine and its wait, and drags of
// geometry out of a drawing view.
void FillDocumentEnvironment(DocumentEnvironment& environment, const DocumentEnvironmentParts& parts);
// The input engine's share (DocumentInputWiring.cpp).
void ConnectInputEngine(DocumentEnvironment& environment, const DocumentEnvironmentParts& parts);
// Drags of geometry out of a document's view (GeometryDragWiring.cpp).
void ConnectGeometryDrags(DocumentEnvironment& environment, const DocumentEnvironmentParts& parts);
