/*
 * Defines the callback interface through which a document's input requests are reported to
 * listeners. Calls come in Begin and End pairs, one pair for each kind of request, and the End
 * call hands over a result typed to that kind. The interface keeps no state, so a listener that
 * has to relate an End to its Begin must remember that itself.
 */
#pragma once

#include "platform/drawing/OdArray.h"
#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdGePoint3d.h"
#include "platform/kernel/CZrString.h"

class CZrUserIO;

// Hears every request of a document's input engine (Begin before it reads,
// End with the result code and value) and the document's quiescent state.
// Every notification does nothing by default; a listener overrides what it uses.
class CZrInputContextReactor
{
public:
    virtual ~CZrInputContextReactor() = default;

    virtual void BeginQuiescentState() {}
    virtual void EndQuiescentState() {}
    // An override must repeat the parameter types exactly; marking it override lets the compiler
    // catch a mismatch, which would otherwise leave this empty body being called.
    virtual void BeginGetPoint(CZrUserIO*) {}
    virtual void EndGetPoint(int, CZrUserIO*, const OdGePoint3d&) {}
    virtual void BeginGetAngle(CZrUserIO*) {}
    virtual void EndGetAngle(int, CZrUserIO*, double) {}
    virtual void BeginGetDistance(CZrUserIO*) {}
    virtual void EndGetDistance(int, CZrUserIO*, double) {}
    virtual void BeginGetOrientation(CZrUserIO*) {}
    virtual void EndGetOrientation(int, CZrUserIO*, double) {}
    virtual void BeginGetCorner(CZrUserIO*) {}
    virtual void EndGetCorner(int, CZrUserIO*, const OdGePoint3d&) {}
    virtual void BeginGetScaleFactor(CZrUserIO*) {}
    virtual void EndGetScaleFactor(int, CZrUserIO*, double) {}
    virtual void BeginGetString(CZrUserIO*) {}
    virtual void EndGetString(int, CZrUserIO*, const CZrString&) {}
    virtual void BeginGetKeyword(CZrUserIO*) {}
    virtual void EndGetKeyword(int, CZrUserIO*, const CZrString&) {}
    virtual void BeginGetInteger(CZrUserIO*) {}
    virtual void EndGetInteger(int, CZrUserIO*, int) {}
    virtual void BeginGetFileName(CZrUserIO*) {}
    virtual void EndGetFileName(int, CZrUserIO*, const CZrString&) {}
    virtual void BeginGetColor(CZrUserIO*) {}
    virtual void EndGetColor(int, CZrUserIO*, int) {}
    virtual void BeginGetReal(CZrUserIO*) {}
    virtual void EndGetReal(int, CZrUserIO*, double) {}
    virtual void BeginEntsel(CZrUserIO*) {}
    // Takes an array of ids, as EndSSGet does, whereas EndNentsel takes a single id.
    virtual void EndEntsel(int, CZrUserIO*, const OdArray<OdDbObjectId>&) {}
    virtual void BeginNentsel(CZrUserIO*) {}
    virtual void EndNentsel(int, CZrUserIO*, const OdDbObjectId&) {}
    virtual void BeginSSGet(CZrUserIO*) {}
    virtual void EndSSGet(int, CZrUserIO*, const OdArray<OdDbObjectId>&) {}
    virtual void BeginDragSequence(CZrUserIO*) {}
    // The one request End without a value: only the code and the input object arrive.
    virtual void EndDragSequence(int, CZrUserIO*) {}
};
