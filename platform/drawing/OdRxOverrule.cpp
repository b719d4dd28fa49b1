/*
 * Keeps overrules in a list on each class object and picks the ones that apply to a given object.
 * One process-wide switch, off at start, gates the lookup but not registration, so overrules can
 * be added early and take effect once setIsOverruling(true) is called.
 */
#include "platform/drawing/OdRxOverrule.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxClass.h"

#include <algorithm>

ODRX_NO_CONS_DEFINE_MEMBERS(OdRxOverrule, OdRxObject)

namespace {

bool& overrulingSwitch()
{
    static bool overruling = false;
    return overruling;
}

} // namespace

void OdRxOverrule::addOverrule(OdRxClass* cls, OdRxOverrule* overrule, bool addAtLast)
{
    if (!cls || !overrule)
        throw OdError(eInvalidInput);
    auto& list = cls->overrules();
    // Identity is the address; an overrule already listed keeps its place, even when addAtLast
    // asks for another.
    if (std::any_of(list.begin(), list.end(), [overrule](const OdRxObjectPtr& o) { return o.get() == overrule; }))
        return;
    // Adding A and then B gives B, A by default and A, B with addAtLast; overrulesFor keeps that
    // order within a class.
    if (addAtLast)
        list.emplace_back(overrule);
    else
        list.emplace(list.begin(), overrule);
}

bool OdRxOverrule::removeOverrule(OdRxClass* cls, OdRxOverrule* overrule)
{
    if (!cls)
        return false;
    auto& list = cls->overrules();
    const auto it =
        std::find_if(list.begin(), list.end(), [overrule](const OdRxObjectPtr& o) { return o.get() == overrule; });
    if (it == list.end())
        return false;
    // Drops the list's reference, which may be the last one to the overrule.
    list.erase(it);
    return true;
}

void OdRxOverrule::setIsOverruling(bool overruling)
{
    overrulingSwitch() = overruling;
}

bool OdRxOverrule::isOverruling()
{
    return overrulingSwitch();
}

std::vector<OdRxOverrulePtr> OdRxOverrule::overrulesFor(const OdRxObject* subject, const OdRxClass* overruleClass)
{
    std::vector<OdRxOverrulePtr> found;
    if (!subject || !isOverruling())
        return found;
    for (const OdRxClass* cls = subject->isA(); cls; cls = cls->myParent())
        for (const OdRxObjectPtr& candidate : cls->overrules()) {
            OdRxOverrulePtr overrule = OdRxOverrule::cast(candidate.get());
            if (overrule.isNull() || (overruleClass && !overrule->isKindOf(overruleClass)))
                continue;
            if (overrule->isApplicable(subject))
                found.push_back(overrule);
        }
    return found;
}
