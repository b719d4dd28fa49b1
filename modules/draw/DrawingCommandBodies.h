#pragma once

class OdEdCommandContext;

// The bodies of the drawing commands, one file (or family) each; the table in
// DrawingCommands.cpp names them.
void RunLine(OdEdCommandContext* context);
void RunXline(OdEdCommandContext* context);
void RunRay(OdEdCommandContext* context);
void RunPline(OdEdCommandContext* context);
void RunCircle(OdEdCommandContext* context);
void RunArc(OdEdCommandContext* context);
void RunEllipse(OdEdCommandContext* context);
void RunRectang(OdEdCommandContext* context);
void RunPolygon(OdEdCommandContext* context);
void RunPoint(OdEdCommandContext* context);
void RunSpline(OdEdCommandContext* context);
void RunText(OdEdCommandContext* context);
void RunDtext(OdEdCommandContext* context);
void RunMtext(OdEdCommandContext* context);
