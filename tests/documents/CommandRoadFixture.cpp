/*
 * Builds and takes down the small world in which typed commands run under test. SetUp fills a
 * DocumentEnvironment with callbacks that make fake drawings and serve the fixture's queues,
 * creates the document manager from it, registers the shell commands and two system variables, and
 * adds a LINE command that asks for points. Type sends text into the runner, and the effects come
 * back through the fixture's members, such as linePoints, addOnNotes and circleRad. TearDown
 * undoes this while those members still exist.
 */
#include "CommandRoadFixture.h"

#include "platform/kernel/CZrUserIO.h"

#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxObjectImpl.h"

#include <QFileInfo>

namespace {

CommandRoadFixture* g_fixture = nullptr;
// The variable's getter and setter are free functions without access to the fixture, so SetUp
// points these at the members of the test now running.
double* g_circleRad = nullptr;
FakeShellHost* g_host = nullptr;

OdResBufPtr GetCircleRad(const OdDbDatabase*)
{
    return OdResBuf::newRb(OdResBuf::kRtDouble, *g_circleRad);
}

// Checks before it changes anything: a value of zero or less throws and leaves no undo record, and
// setting the present value again returns without one. Going from 1.0 to 2.5 records a step that
// puts 1.0 back.
void SetCircleRad(OdDbDatabase*, const OdResBuf* value)
{
    const double newValue = value->getDouble();
    if (newValue <= 0.0)
        throw OdError_InvalidSysvarValue(OdString(u"CIRCLERAD"));
    const double old = *g_circleRad;
    if (old == newValue)
        return;
    // Takes the old value by copy, since the variable itself has changed by the time the record
    // runs.
    g_host->undoRecords.push_back([old] { *g_circleRad = old; });
    *g_circleRad = newValue;
}

} // namespace

void CommandRoadFixture::SetUp()
{
    ASSERT_TRUE(logDir.isValid());
    g_fixture = this;
    g_circleRad = &circleRad;
    g_host = &host;

    DocumentEnvironment environment;
    environment.createDatabase = [](bool) {
        OdSmartPtr<FakeDrawing> drawing = OdRxObjectImpl<FakeDrawing>::createObject();
        return OdRxObjectPtr(drawing.get());
    };
    environment.loadDrawing = [](const CZrString& path, const OdCodePageId*, const OdString&, CZrString& error) {
        // A missing file gives a null object together with the error text. An existing one is not
        // read; its path is all that is kept.
        if (!QFileInfo::exists(path.toQString())) {
            error = CZrString(u"Cannot open the drawing.");
            return OdRxObjectPtr();
        }
        OdSmartPtr<FakeDrawing> drawing = OdRxObjectImpl<FakeDrawing>::createObject();
        drawing->path = path.toQString();
        return OdRxObjectPtr(drawing.get());
    };
    // Takes the oldest posted chain off the queue before handing it over; a null result means that
    // none waits.
    environment.takePostedCommand = [this] {
        if (posted.empty())
            return OdResBufPtr();
        OdResBufPtr chain = posted.front();
        posted.pop_front();
        return chain;
    };
    environment.notifyAddOns = [this](int code, const CZrString& text) {
        addOnNotes.emplace_back(code, text.toQString());
    };
    environment.notifyAddOnsShort = [this](int code, int value) {
        addOnNotes.emplace_back(code, QString::number(value));
    };
    environment.logFolder = [this] { return CZrString(logDir.path()); };
    // The environment is moved away here, so callbacks set on the local object after this line
    // would not reach the manager.
    manager = std::make_unique<CZrDocumentManagerImpl>(std::move(environment));
    manager->AddReactor(&reactor);

    RegisterShellCommands(odedRegCmds());
    SetShellCommandHost(&host);

    OdRxDictionaryPtr variables = odrxCreateSysVarDictionary();
    OdSmartPtr<OdSysVarInfo> entry = OdRxObjectImpl<OdSysVarInfo>::createObject();
    entry->getter = GetCircleRad;
    entry->setter = SetCircleRad;
    variables->putAt(OdString(u"CIRCLERAD"), entry.get());
    // Without a setter the variable counts as read-only, and SETVAR shows its value instead of
    // setting it.
    OdSmartPtr<OdSysVarInfo> readOnly = OdRxObjectImpl<OdSysVarInfo>::createObject();
    readOnly->getter = [](const OdDbDatabase*) { return OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(3)); };
    variables->putAt(OdString(u"CMDACTIVE"), readOnly.get());

    // Asks for points as a drawing command does: an empty answer ends it.
    AddCommand(u"LINE", 0, [this](OdEdCommandContext* context) {
        auto* io = dynamic_cast<CZrUserIO*>(context->userIO());
        ASSERT_NE(io, nullptr);
        // Asks once. True means a point, stored as "x,y" without z; false means an empty answer or
        // a keyword; a cancel or another code leaves LINE by an exception.
        const auto ask = [io](const char16_t* prompt, QString& text) {
            OdGePoint3d point;
            const int code = io->RequestPoint(io->BuildPrompt(CZrString(prompt)), &point, {});
            if (code == OdRoadResult::kCancel)
                throw OdEdCancel();
            if (code == OdRoadResult::kKeywordOrEmpty)
                return false;
            if (code != OdRoadResult::kNormal)
                throw OdError(eInvalidInput);
            text = QStringLiteral("%1,%2").arg(point.x).arg(point.y);
            return true;
        };
        QString text;
        if (!ask(u"Specify first point", text))
            return;
        linePoints.push_back(text);
        while (ask(u"Specify next point", text))
            linePoints.push_back(text);
    });
}

// The order matters: documents close while the commands, the host and the reactor still exist. The
// manager is released by hand because it is declared before the reactor and the host and would
// otherwise outlive them.
void CommandRoadFixture::TearDown()
{
    if (manager)
        manager->CloseAllDocuments();
    manager.reset();
    UnregisterShellCommands(odedRegCmds());
    for (const OdString& name : addedCommands)
        odedRegCmds()->removeCmd(OdString(u"ROAD_TESTS"), name);
    SetShellCommandHost(nullptr);
    odrxCreateSysVarDictionary();
    g_fixture = nullptr;
}

// A replaced command is removed under its own group, while the new one enters ROAD_TESTS; its name
// is noted so that TearDown can remove it.
void CommandRoadFixture::AddCommand(const char16_t* name, std::uint32_t flags, TestCommand::Body body)
{
    // A test's own command stands in for a program command of the same name
    // (ZOOM, PAN).
    if (OdEdCommandPtr existing = odedRegCmds()->lookupCmd(OdString(name), OdEdCommandStack::kGlobalNames))
        odedRegCmds()->removeCmd(existing->groupName(), existing->globalName());
    odedRegCmds()->addCommand(
        OdRxObjectImpl<TestCommand, OdEdCommand>::createObject(name, flags, std::move(body)).get());
    addedCommands.emplace_back(name);
}

CZrDocumentImpl* CommandRoadFixture::NewDrawing()
{
    return Impl(manager->NewDocument(CZrString(), CZrNewDocumentRequest{}, OdString(), CZrString()));
}

// Runs the text as one kDxfText item closed by kRtNone. The type of the returned buffer is the
// result that Code reads.
OdResBufPtr CommandRoadFixture::Type(CZrDocument* document, const char16_t* text)
{
    return RunExpressionArgs(true, document, nullptr, OdResBuf::kDxfText, text, OdResBuf::kRtNone);
}

QString CommandRoadFixture::Window(CZrDocument* document) const
{
    CZrDocumentImpl* impl = Impl(document);
    return impl ? impl->GetCommandWindowText().toQString() : QString();
}
