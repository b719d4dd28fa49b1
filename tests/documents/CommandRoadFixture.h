/*
 * Supplies the fixture and the fakes with which tests type commands into documents without a
 * window or real drawings. CommandRoadFixture holds the document manager and the objects wired to
 * it: a reactor that writes down notifications, a shell host that notes saves, scripts and exit
 * and plays back undo steps, and a queue of posted commands. A test types text with Type and then
 * reads the outcome from these members. SetUp has to run before Type or NewDrawing, since it
 * creates the manager.
 */
#pragma once

#include "documents/CZrDocumentImpl.h"
#include "documents/CZrDocumentManagerImpl.h"
#include "documents/CommandRunner.h"
#include "platform/commands/CZrShellCommand.h"
#include "platform/commands/CZrShellCommandHost.h"
#include "platform/commands/ShellCommands.h"
#include "platform/drawing/OdEdCommandStack.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/OdSysVarInfo.h"
#include "platform/kernel/CZrCommand.h"
#include "platform/kernel/CZrDocumentManagerReactor.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <string>
#include <vector>

// A drawing as the road sees it: an object with the path it came from.
class FakeDrawing : public OdRxObject
{
public:
    // Set when a file is loaded; a newly created drawing leaves it empty.
    QString path;
};

// A command of the tests, in its own group so that the fixture can remove it.
class TestCommand : public CZrShellCommand
{
public:
    TestCommand(const char16_t* name, std::uint32_t flags, Body body)
        : CZrShellCommand(OdString(name), flags, std::move(body))
    {}
    // removeCmd takes a group and a name, so a group of their own lets TearDown remove the tests'
    // commands without touching others.
    OdString groupName() const override { return OdString(u"ROAD_TESTS"); }
};

// Hears every document-manager notification as "Name:number".
class RecordingReactor : public CZrDocumentManagerReactor
{
public:
    std::vector<std::string> heard;
    // Called after the note is stored, so heard already includes it. The text is a reference into
    // heard and holds until the next note is added.
    std::function<void(const std::string&)> onHeard;

    void Note(const char* what, CZrDocument* document)
    {
        // Gives for example "Created:2", or "Created:-" when there is no document.
        heard.push_back(std::string(what) + ":" + (document ? std::to_string(document->GetZrNumber()) : "-"));
        if (onHeard)
            onHeard(heard.back());
    }
    void DocumentCreateStarted(CZrDocument* d) override { Note("CreateStarted", d); }
    void DocumentCreated(CZrDocument* d) override { Note("Created", d); }
    void DocumentToBeDestroyed(CZrDocument* d) override { Note("ToBeDestroyed", d); }
    void DocumentDestroyed(CZrDocument* d, const CZrString&) override { Note("Destroyed", d); }
    void DatabaseAttached(CZrDocument* d) override { Note("DatabaseAttached", d); }
    void DatabaseDetached(CZrDocument* d) override { Note("DatabaseDetached", d); }
    void DocumentToBeActivated(CZrDocument* d) override { Note("ToBeActivated", d); }
    void DocumentToBeDeactivated(CZrDocument* d) override { Note("ToBeDeactivated", d); }
    void DocumentActivated(CZrDocument* d) override { Note("Activated", d); }
    void DocumentCreateCanceled(CZrDocument* d) override { Note("CreateCanceled", d); }
    void DocumentBecameCurrent(CZrDocument* d) override { Note("BecameCurrent", d); }
};

// Undo of the fake variable store: the old values, newest last.
class FakeShellHost : public CZrShellCommandHost
{
public:
    // Each function puts one old value back. The variable's setter appends them and Undo takes
    // them from the end.
    std::vector<std::function<void()>> undoRecords;
    std::vector<QString> saved;
    std::vector<QString> scripts;
    QString saveError;    // when set, saving fails with this text
    QString scriptError;  // when set, loading a script fails with this text
    QString embeddedFile; // when set, the documents edit an embedded drawing kept there
    bool exited = false;

    CZrString EmbeddedDrawingFile(CZrDocument*) override { return CZrString(embeddedFile); }

    bool SaveDrawing(CZrDocument*, const CZrString& path, const std::optional<CZrSaveAsFormat>&,
                     CZrString& error) override
    {
        if (!saveError.isEmpty()) {
            error = CZrString(saveError);
            return false;
        }
        saved.push_back(path.toQString());
        return true;
    }
    // All or nothing: with one record and two steps it refuses before running any, so a failed
    // call changes no value.
    bool Undo(CZrDocument*, int steps, CZrString& error) override
    {
        if (steps > static_cast<int>(undoRecords.size())) {
            error = CZrString(u"Nothing to undo.");
            return false;
        }
        for (int i = 0; i < steps; ++i) {
            // The newest goes first: after changes from 1 to 2 to 3, this record restores 2 and
            // the next one 1.
            undoRecords.back()();
            undoRecords.pop_back();
        }
        return true;
    }
    // Undo throws its records away once they have run, so nothing is left to redo.
    bool Redo(CZrDocument*, CZrString&) override { return false; }
    bool LoadScript(CZrDocument*, const CZrString& path, CZrString& error) override
    {
        if (!scriptError.isEmpty()) {
            error = CZrString(scriptError);
            return false;
        }
        scripts.push_back(path.toQString());
        return true;
    }
    void Exit() override { exited = true; }
};

class CommandRoadFixture : public ::testing::Test
{
public:
    void SetUp() override;
    void TearDown() override;

    // A new drawing through DOCINIT; null when it failed.
    CZrDocumentImpl* NewDrawing();
    OdResBufPtr Type(CZrDocument* document, const char16_t* text);
    // Looks the current document up at each call, so the text follows a switch of documents.
    OdResBufPtr Type(const char16_t* text) { return Type(manager->GetCurrentDocument(), text); }
    void AddCommand(const char16_t* name, std::uint32_t flags, TestCommand::Body body);
    static CZrDocumentImpl* Impl(CZrDocument* document) { return dynamic_cast<CZrDocumentImpl*>(document); }
    QString Window(CZrDocument* document) const;
    QString Window() const { return Window(manager->GetCurrentDocument()); }
    // A null result reads as 0; otherwise the type of the first item is the result code.
    static int Code(const OdResBufPtr& result) { return result.isNull() ? 0 : result->restype(); }

    QTemporaryDir logDir;
    // Holds callbacks that capture the fixture, and a pointer to reactor. Members declared below
    // it are destroyed sooner, which is why TearDown resets it by hand.
    std::unique_ptr<CZrDocumentManagerImpl> manager;
    RecordingReactor reactor;
    FakeShellHost host;
    // Oldest first: tests append at the back and the manager's callback takes from the front.
    std::deque<OdResBufPtr> posted;
    std::vector<std::pair<int, QString>> addOnNotes;
    std::vector<QString> linePoints; // answers LINE was given
    double circleRad = 1.0;
    // Filled by AddCommand and read by TearDown; a command whose name is missing here would stay
    // registered after the test.
    std::vector<OdString> addedCommands;
};
