#pragma once

class OdEdCommandContext;

// The bodies of the module's commands; LayerCommands.cpp puts them in one table.
namespace LayerCommandBodies {

void Layer(OdEdCommandContext* context);            // -LAYER
void MakeLayerCurrent(OdEdCommandContext* context); // LAYMCUR
void LayersOff(OdEdCommandContext* context);        // LAYOFF
void IsolateLayers(OdEdCommandContext* context);    // LAYISO
void AllLayersOn(OdEdCommandContext* context);      // LAYON
void FreezeLayers(OdEdCommandContext* context);     // LAYFRZ
void ThawAllLayers(OdEdCommandContext* context);    // LAYTHW
void Linetype(OdEdCommandContext* context);         // -LINETYPE
void Colour(OdEdCommandContext* context);           // COLOR
void LineWeight(OdEdCommandContext* context);       // LWEIGHT
void Distance(OdEdCommandContext* context);         // DIST
void PointId(OdEdCommandContext* context);          // ID
void Area(OdEdCommandContext* context);             // AREA
void List(OdEdCommandContext* context);             // LIST
void Purge(OdEdCommandContext* context);            // PURGE
void Rename(OdEdCommandContext* context);           // RENAME

} // namespace LayerCommandBodies
