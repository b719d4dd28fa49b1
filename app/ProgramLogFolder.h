#pragma once

#include <QString>

class CZrProfileManagerImpl;

// The one folder of the program's logs ("history.txt", "variables.txt"): the
// current profile's location "log_file_path", or, while that is unset, the
// user's data folder's "log". Made when missing; ends without a separator.
QString ProgramLogFolder(const CZrProfileManagerImpl* profiles);

// The current profile's temporary folder ("temp_path"), or the system's.
QString ProgramTemporaryFolder(const CZrProfileManagerImpl* profiles);

// The current profile's help file ("help_file"); empty when none is set.
QString ProgramHelpFile(const CZrProfileManagerImpl* profiles);
