#pragma once

#include <QCoreApplication>
#include <QString>

// The one answer every road that makes a layer current gives for a frozen
// one (the layer commands, the Layers panel, the tool bar's layer list, the
// CLAYER variable): new entities on a frozen layer would be drawn nowhere,
// and the drafter is told which layer and what to do about it.
inline QString FrozenLayerCurrentRefusal(const QString& layerName)
{
    return QCoreApplication::translate("Layers", "Cannot set frozen layer %1 current: thaw it first.").arg(layerName);
}
