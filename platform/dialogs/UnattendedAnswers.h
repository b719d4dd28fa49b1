#pragma once

#include "platform/dialogs/CZrMessageBox.h"

#include <QString>

#include <functional>

// Where nobody can answer a dialog (the offscreen platform, a process started
// for an automation client), a question must not wait for ever: each program
// message box takes its default button (its escape button when it has no
// default) and says so through `report`, so that the script or call goes on
// under its own rules.
CZrMessageBox::Answerer DefaultButtonAnswerer(std::function<void(const QString& text)> report);

// The line that says a question was answered for the user.
QString UnattendedAnswerText(const QString& caption, const QString& question, const QString& answer);
