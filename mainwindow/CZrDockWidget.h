#pragma once

// Older callers name the dock part by this name; new code uses CZrDockWidgetImpl.
#include "mainwindow/CZrDockWidgetImpl.h"

using CZrDockWidget = CZrDockWidgetImpl;
