#pragma once
#include "services/CZrUserDialogs.h"
