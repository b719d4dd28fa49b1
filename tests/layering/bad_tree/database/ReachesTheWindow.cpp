#include "mainwindow/CZrMainWindowImpl.h"
