#pragma once

#include "mainwindow/CommandItems.h"
#include "mainwindow/MainWindowServices.h"

#include <QString>

// Makes the drawing numbered `number` the active one through the command road, as every
// window gesture does (Ctrl+Tab, a click on a drawing's window or tab, the
// close of a drawing window that is not active, a drawing chosen in a list):
// `active`, the drawing left, runs the switch after cancelling what it runs.
// The switch is the program's, not a command of the user's: it echoes
// nothing, asks nothing on the command line and stays out of the command
// history, so switching back and forth leaves no lines behind and Enter
// still repeats the user's last command.
inline void RunDocumentSwitch(MainWindowServices& services, CZrDocument* active, int number)
{
    CZrExpressionParserData quiet;
    for (auto option : {CZrExpressionParserData::SuppressSystemOutput, CZrExpressionParserData::SuppressCommandOutput,
                        CZrExpressionParserData::SuppressCommandNames, CZrExpressionParserData::DisableHistory})
        quiet.Set(option);
    services.RunItems(active, quiet,
                      CommandItems::AfterCancel(
                          {QStringLiteral("_SETACTIVEDOCUMENT"), QStringLiteral("_NU"), QString::number(number)}));
}
