#pragma once

#include "platform/drawing/OdGePoint3d.h"

class CZrDocument;
class CZrExpressionParser;
class CZrInputPointManagerImpl;
class QWidget;

// What the nested wait needs of the documents, their views and the variables.
// The application implements it over the document manager and the drawing views.
class ModalWaitDocuments
{
public:
    virtual ~ModalWaitDocuments() = default;
    virtual CZrDocument* ActiveDocument() = 0;
    virtual bool IsDocumentOpen(CZrDocument* document) = 0;
    // The widget that shows the document's drawing, or null.
    virtual QWidget* ViewWidget(CZrDocument* document) = 0;
    // Whether the document's active view accepts a click at (x, y) of its widget.
    virtual bool ViewAccepts(CZrDocument* document, double x, double y) = 0;
    // A press at (x, y) of the document's view while it waits: true when it
    // made another viewport current instead of answering (the document's
    // main tracker decides).
    virtual bool TakesViewportClick(CZrDocument* /*document*/, double /*x*/, double /*y*/) { return false; }
    // The document's input points and trackers: a pick or a cursor move in its
    // view reaches them, and a pick answers with their final point.
    virtual CZrInputPointManagerImpl* InputPointManager(CZrDocument* document) = 0;
    virtual bool TouchScreenMode() = 0;
    // The parser that input currently feeds in the document, or null.
    virtual CZrExpressionParser* ParameterParser(CZrDocument* document) = 0;
};
