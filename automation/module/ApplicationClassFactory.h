#pragma once

#include "automation/module/CreatableClassFactory.h"
#include "automation/objects/CZrAcadApplication.h"

// The class object of AcadApplication: each request makes a new Application
// object, aggregated when an outer object is given. It holds no module lock
// itself; LockServer does.
using ApplicationClassFactory = CreatableClassFactory<CZrAcadApplication>;
