#pragma once

#include "platform/kernel/CZrString.h"

class CZrDocument;

// What the command line shows: the typed input (plain text) between the prompt
// and an optional tail (both HTML).
struct CommandLineText
{
    CZrString input;
    CZrString prompt;
    CZrString tail;
};

// The record of a document that is not shown, created empty on first use. The
// command window stores the shown record here when it switches documents, and
// the command parser reads it back when it resumes an interrupted command.
CommandLineText GetCommandLineText(CZrDocument* document);
void SaveCommandLineText(CZrDocument* document, const CommandLineText& text);
void ForgetCommandLineText(CZrDocument* document);
bool HasCommandLineText(CZrDocument* document);
