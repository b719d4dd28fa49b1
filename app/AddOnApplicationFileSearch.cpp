/*
 * Looks the name up through the finder; the quiet branch holds a cache guard that lives until the
 * result string has been built.
 */
#include "app/AddOnApplicationFileSearch.h"

#include "services/CZrSystemServicesImpl.h"
#include "services/FileFinder.h"

CZrString FindApplicationFile(FileFinder& finder, const CZrString& name, bool report, OdRxObject* database)
{
    if (report)
        return CZrString(finder.FindFile(name.toQString(), true, database, kFindApplicationFile));
    const FindFileCacheOff quiet(finder);
    return CZrString(finder.FindFile(name.toQString(), false, database, kFindApplicationFile));
}
