#pragma once

#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/OdError.h"

// What a drawing command's requests add to the platform's user-input
// interface: how an empty answer and unwanted values are treated, the base
// point a tracker can carry, and the view a tracker draws its entities in.

namespace OdEd {
// How a value request treats an empty answer and the values it takes, beside
// the point flags: with kInpThrowEmpty an empty answer throws OdEdEmptyInput
// instead of giving the default; kInpNonZero and kInpNonNeg refuse (and ask
// again for) zero and negative numbers and distances. A getString with
// kGstAllowSpaces takes blanks into the text (a script's whole line). A
// getAngle with kInpSweep asks for an angle swept rather than a direction
// (an arc's included angle): a typed angle keeps its sign, so -90 turns
// clockwise, and ANGBASE does not shift it.
enum InputFlags : int
{
    kInpThrowEmpty = 0x100,
    kInpNonZero = 0x200,
    kInpNonNeg = 0x400,
    kGstAllowSpaces = 0x800,
    kInpSweep = 0x1000
};
} // namespace OdEd

// The user answered an input request with nothing (Enter, Space) where the
// request was asked to say so (OdEd::kInpThrowEmpty) instead of answering its
// default. A cancellation to a caller that does not look for it.
class OdEdEmptyInput : public OdEdCancel
{
public:
    OdString description() const override { return OdString(u"Empty input"); }
};

// What a tracker's addDrawables is handed while a request waits: the view
// the request draws in. Each drawable added (an entity of the command's own,
// in no drawing) is drawn over the drawing until the cursor moves again.
class OdEdPreviewView : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(OdEdPreviewView);

public:
    virtual void add(const OdRxObject* drawable) = 0;
};

// A tracker that starts its request from a base point. A point or distance
// request given one draws the rubber band (or the frame) from it, and takes
// relative coordinates and a bare number (a distance along the rubber band)
// from it, with the drafting aids measured from it too. createRubberBand and
// createRectFrame make plain ones; a command's own tracker may be one as
// well, to draw what it makes beside the rubber band.
class OdEdBasePoint
{
public:
    enum Shape
    {
        kRubberBand,
        kRectFrame
    };
    virtual ~OdEdBasePoint() = default;
    virtual OdGePoint3d basePoint() const = 0;
    virtual Shape shape() const { return kRubberBand; }
};
