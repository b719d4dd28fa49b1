#pragma once

#include "platform/drawing/OdCmColor.h"
#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdRxObject.h"
#include "platform/drawing/OdString.h"

class OdDbSelectionSet;
class OdGiDrawable;

namespace OdEd {
// What getFilePath asks a name for: a drawing to read, or one to write,
// which may be new.
enum GetFilePathFlags : int
{
    kGfpForOpen = 0,
    kGfpForSave = 1
};
// What getPoint may be told: a point that is a setting (a limit, a spacing,
// a base) rather than a place for something drawn is taken outside the
// drawing's limits too, whatever LIMCHECK says.
enum GetPointFlags : int
{
    kGptNoLimCheck = 1
};
} // namespace OdEd
using OdDbSelectionSetPtr = OdSmartPtr<OdDbSelectionSet>;

// Trackers follow the user's input while a request waits: they get each
// tentative value and may add drawables to the view.
class OdEdInputTracker : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(OdEdInputTracker);

public:
    virtual int addDrawables(OdRxObject* /*view*/) { return 0; }
    virtual void removeDrawables(OdRxObject* /*view*/) {}
};
using OdEdInputTrackerPtr = OdSmartPtr<OdEdInputTracker>;

class OdEdPointTracker : public OdEdInputTracker
{
    ODRX_DECLARE_MEMBERS(OdEdPointTracker);

public:
    virtual void setValue(const OdGePoint3d& value) = 0;
};
using OdEdPointTrackerPtr = OdSmartPtr<OdEdPointTracker>;

class OdEdIntegerTracker : public OdEdInputTracker
{
    ODRX_DECLARE_MEMBERS(OdEdIntegerTracker);

public:
    virtual void setValue(int value) = 0;
};

class OdEdRealTracker : public OdEdInputTracker
{
    ODRX_DECLARE_MEMBERS(OdEdRealTracker);

public:
    virtual void setValue(double value) = 0;
};

class OdEdStringTracker : public OdEdInputTracker
{
    ODRX_DECLARE_MEMBERS(OdEdStringTracker);

public:
    virtual void setValue(const OdString& value) = 0;
};

class OdEdColorTracker : public OdEdInputTracker
{
    ODRX_DECLARE_MEMBERS(OdEdColorTracker);

public:
    virtual void setValue(const OdCmColor& value) = 0;
};

class OdEdSSetTracker : public OdEdInputTracker
{
    ODRX_DECLARE_MEMBERS(OdEdSSetTracker);

public:
    virtual bool append(const OdRxObject* /*entity*/) { return true; }
    virtual bool remove(const OdRxObject* /*entity*/) { return true; }
};

// The platform's user-input interface. Requests answer the value; a chosen
// keyword throws OdEdKeyword, a cancellation OdEdCancel, any other failure
// OdError. The input engine implements it.
class OdEdUserIO : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(OdEdUserIO);

public:
    // Answers the index of the chosen keyword.
    virtual int getKeyword(const OdString& prompt, const OdString& keywords, int defIndex = -1, int options = 0,
                           OdEdIntegerTracker* tracker = nullptr) = 0;
    virtual int getInt(const OdString& prompt, int options = 0, int defVal = 0, const OdString& keywords = OdString(),
                       OdEdIntegerTracker* tracker = nullptr) = 0;
    virtual double getReal(const OdString& prompt, int options = 0, double defVal = 0.0,
                           const OdString& keywords = OdString(), OdEdRealTracker* tracker = nullptr) = 0;
    virtual OdString getString(const OdString& prompt, int options = 0, const OdString& defVal = OdString(),
                               const OdString& keywords = OdString(), OdEdStringTracker* tracker = nullptr) = 0;
    virtual void putString(const OdString& text) = 0;
    virtual OdString getFilePath(const OdString& prompt, int options = 0, const OdString& dialogCaption = OdString(),
                                 const OdString& defExt = OdString(), const OdString& fileName = OdString(),
                                 const OdString& filter = OdString(), const OdString& keywords = OdString(),
                                 OdEdStringTracker* tracker = nullptr) = 0;
};
using OdEdUserIOPtr = OdSmartPtr<OdEdUserIO>;

// The database form adds points, angles, distances, colours and selection.
class OdDbUserIO : public OdEdUserIO
{
    ODRX_DECLARE_MEMBERS(OdDbUserIO);

public:
    virtual OdGePoint3d lastPoint() const = 0;
    virtual void setLastPoint(const OdGePoint3d& point) = 0;
    virtual void setPickfirst(OdDbSelectionSet* selectionSet) = 0;
    virtual OdDbSelectionSetPtr pickfirst() = 0;
    virtual OdEdPointTrackerPtr createRubberBand(const OdGePoint3d& base, const OdGePoint3d* plane = nullptr) = 0;
    virtual OdEdPointTrackerPtr createRectFrame(const OdGePoint3d& base, const OdGePoint3d* plane = nullptr) = 0;

    virtual OdGePoint3d getPoint(const OdString& prompt, int options = 0, const OdGePoint3d* defVal = nullptr,
                                 const OdString& keywords = OdString(), OdEdPointTracker* tracker = nullptr) = 0;
    // Radians.
    virtual double getAngle(const OdString& prompt, int options = 0, double defVal = 0.0,
                            const OdString& keywords = OdString(), OdEdRealTracker* tracker = nullptr) = 0;
    virtual double getDist(const OdString& prompt, int options = 0, double defVal = 0.0,
                           const OdString& keywords = OdString(), OdEdRealTracker* tracker = nullptr) = 0;
    virtual OdCmColor getColor(const OdString& prompt, int options = 0, const OdCmColor* defVal = nullptr,
                               const OdString& keywords = OdString(), OdEdColorTracker* tracker = nullptr) = 0;
    virtual OdDbSelectionSetPtr select(const OdString& prompt, int options = 0,
                                       const OdDbSelectionSet* defVal = nullptr, const OdString& keywords = OdString(),
                                       OdEdSSetTracker* tracker = nullptr) = 0;
};
using OdDbUserIOPtr = OdSmartPtr<OdDbUserIO>;

// Function-style input (LISP functions); declared for the command context.
class OdEdFunctionIO : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(OdEdFunctionIO);

public:
    virtual OdRxObjectPtr param() = 0;
    virtual void setParam(OdRxObject* value) = 0;
    virtual OdRxObjectPtr result() = 0;
    virtual void setResult(OdRxObject* value) = 0;
};
