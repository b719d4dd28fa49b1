#include "shared/PrivateFiles.h"

#include <QFileDevice>

#include <sys/stat.h>

bool MakePrivate(QFileDevice& file)
{
    // On the open descriptor: the mode is exact whatever the umask took away,
    // and a QSaveFile's is its temporary file, renamed only when whole.
    const int descriptor = file.handle();
    return descriptor >= 0 && ::fchmod(descriptor, S_IRUSR | S_IWUSR) == 0;
}
