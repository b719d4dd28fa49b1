#include "modules/layers/LayerCommands.h"

#include "modules/layers/LayerCommandBodies.h"

#include "platform/drawing/OdEdCommand.h"

namespace {

using namespace LayerCommandBodies;

constexpr std::uint32_t kModal = 0;
// A distance or a point asked about may be asked inside another command.
constexpr std::uint32_t kInquiry = OdEdCommand::kTransparent;

constexpr DraftingCommandRow kCommands[] = {
    {u"-LAYER", kModal, Layer},
    {u"LAYMCUR", kModal | OdEdCommand::kUsePickset, MakeLayerCurrent},
    {u"LAYOFF", kModal | OdEdCommand::kUsePickset, LayersOff},
    {u"LAYISO", kModal | OdEdCommand::kUsePickset, IsolateLayers},
    {u"LAYON", kModal, AllLayersOn},
    {u"LAYFRZ", kModal | OdEdCommand::kUsePickset, FreezeLayers},
    {u"LAYTHW", kModal, ThawAllLayers},
    {u"-LINETYPE", kModal, Linetype},
    // Loading linetypes asks the same on every road; a dialog would add nothing.
    {u"LINETYPE", kModal, Linetype},
    // COLOR (a shell command) asks in the colour dialog and falls back to this.
    {u"-COLOR", kModal, Colour},
    {u"LWEIGHT", kModal, LineWeight},
    {u"DIST", kInquiry, Distance},
    {u"ID", kInquiry, PointId},
    {u"AREA", kModal, Area},
    {u"LIST", kModal | OdEdCommand::kUsePickset, List},
    {u"PURGE", kModal, Purge},
    {u"RENAME", kModal, Rename},
};

} // namespace

std::span<const DraftingCommandRow> LayerCommands()
{
    return kCommands;
}
