// The interface's meta-object lives here.
#include "platform/kernel/CZrNetworkAccessManager.h"
