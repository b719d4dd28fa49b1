// The first step of start-up: a drawing named on the command line goes to an
// instance that already runs, or this start becomes that instance.
#include "app/InstanceHandOver.h"

#include "app/CZrApplication.h"
#include "app/CZrStartupSwitches.h"
#include "platform/win/SingleInstanceChannel.h"
#include "shared/InstanceArguments.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <iostream>

namespace {

// The text handed to a running instance: every argument of this start. A
// drawing named relative to this start's working folder is handed over with
// its full path, since the running instance works in another folder.
QString InstanceMessage(CZrApplication& application, int argc, char** argv)
{
    if (application.GetStartupSwitches().GetDrawingName().isEmpty())
        return QString(); // without a drawing nothing is handed over
    // The running instance takes only the drawing: a start that runs a script
    // on it keeps both, or the script would never run while the start ended
    // as if it had.
    if (!application.GetStartupSwitches().GetScriptName().isEmpty())
        return QString();
    const QString drawing = application.GetStartupSwitches().GetDrawingName().toQString();
    const QStringList arguments = QCoreApplication::arguments();
    QStringList message;
    for (int i = 0; i < argc; ++i) {
        QString argument = i < arguments.size() ? arguments[i] : QString::fromLocal8Bit(argv[i]);
        if (i > 0 && argument == drawing && QFileInfo(argument).isRelative() && QFileInfo::exists(argument))
            argument = QFileInfo(argument).absoluteFilePath();
        message << argument;
    }
    return JoinInstanceArguments(message);
}

} // namespace

bool HandOverOrRegister(CZrApplication& application, int argc, char** argv)
{
    SingleInstanceChannel& channel = application.Channel();
    // A running instance still starting up answers once its event loop runs,
    // which under load can take longer than a few seconds.
    switch (channel.ClaimOrHandOver(InstanceMessage(application, argc, argv), 20000)) {
    case SingleInstanceChannel::Claim::HandedOver:
        return true;
    case SingleInstanceChannel::Claim::Registered:
        return false;
    case SingleInstanceChannel::Claim::Running:
        std::cerr << "Another instance of the program is running; drawings started later are handed to that one."
                  << std::endl;
        return false;
    case SingleInstanceChannel::Claim::Failed:
        std::cerr << "This instance cannot be found by later starts: " << channel.LastError().toStdString()
                  << std::endl;
        return false;
    }
    return false;
}
