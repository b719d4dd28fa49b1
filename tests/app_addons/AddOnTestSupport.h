#pragma once

#include "app/AddOnApplicationEnvironment.h"
#include "platform/drawing/OdResult.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/kernel/CZrDocument.h"
#include "tests/support/WindowlessDocument.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>

// A document with or without a drawing; it does nothing else.
class FakeDocument : public WindowlessDocument
{
public:
    explicit FakeDocument(bool withDrawing = true, const CZrString& fileName = CZrString(u"/drawings/plan.dxf"))
        : WindowlessDocument(false)
    {
        SetFileName(fileName);
        if (withDrawing)
            AttachDatabase(OdRxObjectImpl<FakeDrawing>::createObject());
    }

private:
    class FakeDrawing : public OdRxObject
    {};
};

// A document's add-on interface that writes every call into a shared log
// ("lisp <file>", "load <file>", "unload <file>", "notify <code> <text>") and
// answers with the codes a test sets per file (kNormal otherwise).
class RecordingAddOn : public AddOnDocumentInterface
{
public:
    RecordingAddOn(QStringList& log, const QString& tag = QString()) : m_log(log), m_tag(tag) {}

    int LoadLispFileW(const CZrString& file) override { return Answer(QStringLiteral("lisp"), file); }
    int LoadAddOnW(const CZrString& file) override { return Answer(QStringLiteral("load"), file); }
    int UnloadAddOnW(const CZrString& file) override { return Answer(QStringLiteral("unload"), file); }
    int NotifyAddOns(int code, const CZrString& text) override
    {
        m_log << Tagged(QStringLiteral("notify %1 %2").arg(code).arg(text.toQString()));
        return OdRoadResult::kNormal;
    }
    OdRxObject* GetDatabaseIfAny() override { return m_database; }

    void SetDatabase(OdRxObject* database) { m_database = database; }
    std::map<QString, int> answers;
    // Runs inside a call for the given file, as add-on code calling back would.
    std::map<QString, std::function<void()>> sideEffects;

private:
    QString Tagged(const QString& line) const { return m_tag.isEmpty() ? line : m_tag + u' ' + line; }
    int Answer(const QString& operation, const CZrString& file)
    {
        const QString name = file.toQString();
        m_log << Tagged(operation + u' ' + name);
        if (auto effect = sideEffects.find(name); effect != sideEffects.end())
            effect->second();
        const auto answer = answers.find(name);
        return answer == answers.end() ? OdRoadResult::kNormal : answer->second;
    }

    QStringList& m_log;
    QString m_tag;
    OdRxObject* m_database = nullptr;
};
