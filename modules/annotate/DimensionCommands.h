#pragma once

class OdEdCommandContext;

// The dimensioning commands: each asks for what it measures and where its
// line goes (with Text and Angle), and adds a DIMENSION with its picture
// block by the current dimension style.
void DimLinearCommand(OdEdCommandContext* context);
void DimAlignedCommand(OdEdCommandContext* context);
void DimRadiusCommand(OdEdCommandContext* context);
void DimDiameterCommand(OdEdCommandContext* context);
void DimAngularCommand(OdEdCommandContext* context);
void DimBaselineCommand(OdEdCommandContext* context);
void DimContinueCommand(OdEdCommandContext* context);
void DimOrdinateCommand(OdEdCommandContext* context);

// LEADER: a line of points from an arrow to a text.
void LeaderCommand(OdEdCommandContext* context);

// -DIMSTYLE: Save the current values as a style, Restore a style, STatus of
// the values in force, Variables of a style, ? to list the styles.
void DimStyleCommand(OdEdCommandContext* context);
