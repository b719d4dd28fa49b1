/*
 * Declares the entry points of the editing commands. They share one signature, taking the command
 * context and returning nothing, so a single table can hold them all; a body with another
 * signature would not fit it.
 */
#pragma once

// A forward declaration is enough, since the context is only passed by pointer here.
class OdEdCommandContext;

// The bodies of the editing commands, one file (or family) each; the table in
// EditingCommands.cpp names them.
void EraseCommand(OdEdCommandContext* context);
void MoveCommand(OdEdCommandContext* context);
void CopyCommand(OdEdCommandContext* context);
void RotateCommand(OdEdCommandContext* context);
void ScaleCommand(OdEdCommandContext* context);
void MirrorCommand(OdEdCommandContext* context);
void TrimCommand(OdEdCommandContext* context);
void ExtendCommand(OdEdCommandContext* context);
void OffsetCommand(OdEdCommandContext* context);
void FilletCommand(OdEdCommandContext* context);
void ChamferCommand(OdEdCommandContext* context);
void BreakCommand(OdEdCommandContext* context);
void ExplodeCommand(OdEdCommandContext* context);
void JoinCommand(OdEdCommandContext* context);
void ArrayCommand(OdEdCommandContext* context);
void StretchCommand(OdEdCommandContext* context);
void LengthenCommand(OdEdCommandContext* context);
void PeditCommand(OdEdCommandContext* context);
void MatchPropCommand(OdEdCommandContext* context);
