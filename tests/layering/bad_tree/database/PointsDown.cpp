#include "platform/kernel/CZrString.h"
