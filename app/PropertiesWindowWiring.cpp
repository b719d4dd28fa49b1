// The properties palette's links: the active drawing's pick-first selection
// and the profile's display mode of the palette.
#include "app/ProgramComposition.h"

#include "app/ProgramCompositionHelpers.h"
#include "documents/CZrDocumentImpl.h"
#include "platform/render/CZrSelectionSetImpl.h"
#include "profiles/CZrPreferencesGroups.h"

namespace {

CZrSelectionSetImpl* PickFirstSet(ProgramComposition& composition, CZrDocument* document)
{
    CZrDocumentImpl* impl = composition.IsDocumentOpen(document) ? AsDocumentImpl(document) : nullptr;
    return impl ? ss_impl(impl->GetInputEngine().GetPickFirstSelection()) : nullptr;
}

} // namespace

std::vector<OdDbObjectId> ProgramComposition::PickFirstIds(CZrDocument* document)
{
    CZrSelectionSetImpl* set = PickFirstSet(*this, document);
    return set ? set->objectIdArray() : std::vector<OdDbObjectId>();
}

std::uint64_t ProgramComposition::PickFirstChangeCount(CZrDocument* document)
{
    CZrSelectionSetImpl* set = PickFirstSet(*this, document);
    return set ? set->GetChangeCount() : 0;
}

int ProgramComposition::PropertiesDisplayMode()
{
    CZrPreferencesGroups* groups = CurrentPreferences();
    return groups ? groups->GetDisplay()->GetPropertiesWindowDisplayMode() : 2;
}

void ProgramComposition::SetPropertiesDisplayMode(int mode)
{
    if (CZrPreferencesGroups* groups = CurrentPreferences())
        groups->GetDisplay()->SetPropertiesWindowDisplayMode(mode);
}
