// The properties palette's links: the active drawing's pick-first selection
// and the profile's display mode of the palette.
#include "app/ProgramWindowServices.h"

#include "app/ProgramCompositionHelpers.h"
#include "documents/CZrDocumentImpl.h"
#include "platform/render/CZrSelectionSetImpl.h"
#include "profiles/CZrPreferencesGroups.h"

namespace {

// The document must be among the open ones before it is cast and asked for its input engine;
// otherwise the set is null and the callers give an empty answer.
CZrSelectionSetImpl* PickFirstSet(ProgramWindowServices& documents, CZrDocument* document)
{
    CZrDocumentImpl* impl = documents.IsDocumentOpen(document) ? AsDocumentImpl(document) : nullptr;
    return impl ? ss_impl(impl->GetInputEngine().GetPickFirstSelection()) : nullptr;
}

} // namespace

std::vector<OdDbObjectId> ProgramWindowServices::PickFirstIds(CZrDocument* document)
{
    CZrSelectionSetImpl* set = PickFirstSet(*this, document);
    return set ? set->objectIdArray() : std::vector<OdDbObjectId>();
}

std::uint64_t ProgramWindowServices::PickFirstChangeCount(CZrDocument* document)
{
    CZrSelectionSetImpl* set = PickFirstSet(*this, document);
    // A 0 is also the answer without a set, so it does not prove that a selection exists.
    return set ? set->GetChangeCount() : 0;
}

int ProgramWindowServices::PropertiesDisplayMode()
{
    CZrPreferencesGroups* groups = CurrentPreferencesOf(m_profiles);
    // Mode 2 is the answer while no profile preferences are current.
    return groups ? groups->GetDisplay()->GetPropertiesWindowDisplayMode() : 2;
}

void ProgramWindowServices::SetPropertiesDisplayMode(int mode)
{
    // Without current preferences the mode is dropped silently: after setting 1, reading still
    // gives 2.
    if (CZrPreferencesGroups* groups = CurrentPreferencesOf(m_profiles))
        groups->GetDisplay()->SetPropertiesWindowDisplayMode(mode);
}
