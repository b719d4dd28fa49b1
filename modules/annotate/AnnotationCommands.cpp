/*
 * Binds the annotation command names to the functions that run them, in one table built at compile
 * time. Several names may share a function, as BLOCK and -BLOCK do, so a change to that function
 * affects each of its names. The accessor hands out a view of the table, and whoever holds the
 * view finds the function through the row's name.
 */
#include "modules/annotate/AnnotationCommands.h"

#include "modules/annotate/AttributeCommands.h"
#include "modules/annotate/BlockDefinitionCommand.h"
#include "modules/annotate/DimensionCommands.h"
#include "modules/annotate/DrawingFileCommands.h"
#include "modules/annotate/HatchCommands.h"
#include "modules/annotate/InsertCommand.h"

#include <array>

namespace {

// The plain names of commands that would open a dialog run the command-line
// form while no dialog is built.
constexpr std::array kAnnotationCommands{
    DraftingCommandRow{u"-BLOCK", 0, DefineBlockCommand},
    DraftingCommandRow{u"BLOCK", 0, DefineBlockCommand},
    DraftingCommandRow{u"-INSERT", 0, InsertCommand},
    DraftingCommandRow{u"INSERT", 0, InsertCommand},
    DraftingCommandRow{u"ATTDEF", 0, AttributeDefinitionCommand},
    DraftingCommandRow{u"-ATTDEF", 0, AttributeDefinitionCommand},
    DraftingCommandRow{u"-ATTEDIT", 0, AttributeEditCommand},
    DraftingCommandRow{u"WBLOCK", 0, WriteBlockCommand},
    DraftingCommandRow{u"-WBLOCK", 0, WriteBlockCommand},
    DraftingCommandRow{u"BASE", 0, BaseCommand},
    DraftingCommandRow{u"-HATCH", 0, HatchCommand},
    DraftingCommandRow{u"HATCH", 0, HatchCommand},
    DraftingCommandRow{u"HATCHEDIT", 0, HatchEditCommand},
    DraftingCommandRow{u"-HATCHEDIT", 0, HatchEditCommand},
    DraftingCommandRow{u"DIMLINEAR", 0, DimLinearCommand},
    DraftingCommandRow{u"DIMALIGNED", 0, DimAlignedCommand},
    DraftingCommandRow{u"DIMRADIUS", 0, DimRadiusCommand},
    DraftingCommandRow{u"DIMDIAMETER", 0, DimDiameterCommand},
    DraftingCommandRow{u"DIMANGULAR", 0, DimAngularCommand},
    DraftingCommandRow{u"DIMBASELINE", 0, DimBaselineCommand},
    DraftingCommandRow{u"DIMCONTINUE", 0, DimContinueCommand},
    DraftingCommandRow{u"DIMORDINATE", 0, DimOrdinateCommand},
    DraftingCommandRow{u"LEADER", 0, LeaderCommand},
    DraftingCommandRow{u"-DIMSTYLE", 0, DimStyleCommand},
};

} // namespace

std::span<const DraftingCommandRow> AnnotationCommands()
{
    // The span copies nothing. It stays valid for the whole run because a constexpr array at
    // namespace scope has static storage, and a row added to the table shows up here without
    // further change, since the array's size is deduced.
    return kAnnotationCommands;
}
