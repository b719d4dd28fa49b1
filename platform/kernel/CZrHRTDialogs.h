#pragma once

class CZrAPI;
class CZrDocument;
class CZrImages;

// The programmable-dialogs object an interface object keeps while it is
// attached to a document: it is told the document, the LISP engine's dialog
// data, the image collection and the interface object, and answers the
// forwarded dialog operations.
class CZrHRTDialogs
{
public:
    virtual ~CZrHRTDialogs() = default;
    virtual void SetDocument(CZrDocument* document) = 0;
    virtual void SetLispData(void* data) = 0;
    virtual void SetInterface(CZrAPI* api) = 0;
    virtual void SetImages(CZrImages* images) = 0;
    // A forwarded dialog operation (5 to 39) with its arguments, each passed
    // as the pointer-sized value the add-on gave (texts as wide text).
    virtual int Forward(int operation, const void* const* arguments, int count) = 0;
};
