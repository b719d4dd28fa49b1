#pragma once

#include "platform/drawing/OdRxObject.h"

#include <vector>

class OdRxClass;

// An overrule replaces part of the behaviour of the objects of a class while
// it is registered on that class and overruling is switched on. The
// operations that can be overruled consult overrulesFor() first.
class OdRxOverrule : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(OdRxOverrule);

public:
    // Whether this overrule applies to that object.
    virtual bool isApplicable(const OdRxObject* /*overruledSubject*/) const { return true; }

    // Registers `overrule` on `cls`: first in its list unless `addAtLast`.
    // Registering one twice changes nothing.
    static void addOverrule(OdRxClass* cls, OdRxOverrule* overrule, bool addAtLast = false);
    // False when it was not registered there.
    static bool removeOverrule(OdRxClass* cls, OdRxOverrule* overrule);
    static void setIsOverruling(bool overruling);
    static bool isOverruling();

    // The overrules of kind `overruleClass` registered on the subject's class
    // chain (own class first) that find themselves applicable, in order.
    // Empty while overruling is switched off.
    static std::vector<OdSmartPtr<OdRxOverrule>> overrulesFor(const OdRxObject* subject,
                                                              const OdRxClass* overruleClass);
};
using OdRxOverrulePtr = OdSmartPtr<OdRxOverrule>;
