/*
 * Defines the three reserved names shared by the code that handles a drawing's inference points.
 */
#include "platform/kernel/CZrInferencePointManager.h"

const OdString CZrInferencePointManager::ZR_POINTS_LAYER(u"ZR_INFERENCE_POINTS_LAYER");
const OdString CZrInferencePointManager::ZR_POINTS_XDATA_APP(u"ZR_INFERENCE_POINT");
const OdString CZrInferencePointManager::ZR_INFERENCE_POINTS(u"ZR_INFERENCE_POINTS");
