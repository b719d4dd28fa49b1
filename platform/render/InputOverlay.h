#pragma once

#include <QLoggingCategory>

class CZrInputPointManagerImpl;
class QPainter;

// What the trackers and add-ons put over the drawing, as each view paint and
// each change of it, for watching the program from outside
// (QT_LOGGING_RULES="orvel.render.overlay=true").
Q_DECLARE_LOGGING_CATEGORY(lcInputOverlay)

// Draws what a document's input puts over its drawing: the temporary
// vectors, the drag band, then every tracker (its own drawing and its drag
// image) in the order the trackers were added.
void DrawInputOverlay(CZrInputPointManagerImpl& manager, QPainter& painter);
