// Until the main window exists the program reads its start-up arguments,
// reports switch errors and ends; the parsing itself lives in the app library.
#include "app/CZrStartupSwitches.h"
#include "app/StartupArguments.h"
#include "platform/kernel/ZrKernel.h"
#include "platform/resources/CZrResources.h"

#include <QCoreApplication>

#include <iostream>

int main(int argc, char** argv)
{
    zrInit();
    ApplyArgumentsFromEnvironment(argc, argv);
    int exitCode = 0;
    {
        const CZrResources resources;
        QCoreApplication::setOrganizationName(resources.getManufacturer());
        QCoreApplication::setOrganizationDomain(resources.getUrl());
        QCoreApplication::setApplicationName(resources.getProgramName());
        QCoreApplication application(argc, argv);
        CZrStartupSwitches switches(argc, argv, QCoreApplication::arguments());
        ReportSwitchErrors(switches, std::cerr);
    }
    zrUninit();
    return exitCode;
}
