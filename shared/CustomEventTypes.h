#pragma once

#include <QEvent>

// Every user event number the program uses. Receivers dispatch on these numbers
// and the main window and the nested wait test ranges of them, so they are fixed.
// 1269, 1271 and 1275-1277 are deliberately unused.
namespace CustomEventTypes {

constexpr int DocumentRangeFirst = 1257; // 1257-1263: routed to a document, created by nothing here
constexpr int DocumentRangeLast = 1263;
constexpr int InputTokenReady = 1264; // runner -> main window when the document waits for input
constexpr int WaitBegins = 1265;      // handed directly to the input-point manager
constexpr int WaitEnds = 1266;
constexpr int RunPostedCommand = 1267; // plain QEvent, posted when the command queue was empty
constexpr int PropertiesUpdate = 1268;
constexpr int DocumentRouted = 1270;  // routed to a document, created by nothing here
constexpr int RefreshTrackers = 1272; // CVPORT or ORTHOMODE changed
constexpr int DockWidgetUpdate = 1273;
constexpr int DockWidgetShown = 1274;
constexpr int OpenForwardedDrawing = 1278; // text: the drawing a second instance forwarded
constexpr int OpenStartupDrawing = 1279;   // plain QEvent
constexpr int OpenFileList = 1280;         // routed, created by nothing here
constexpr int UpdateCheck = 5379;          // plain QEvent to the update-check manager

// Upper bound of the document range the main window and the nested wait accept.
constexpr int DocumentRangeUpperBound = 5378;

// The types whose event names a document (all of them CZrCustomEvent).
constexpr bool CarriesDocument(int type)
{
    return (type >= DocumentRangeFirst && type <= WaitEnds) || type == DocumentRouted || type == RefreshTrackers;
}

inline QEvent::Type AsQtType(int type)
{
    return static_cast<QEvent::Type>(type);
}

} // namespace CustomEventTypes
