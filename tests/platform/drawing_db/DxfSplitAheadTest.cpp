// A text split into groups ahead of its reader, on a worker thread, reads as
// the same text split as it is read: the same groups, positions, errors at
// the same group and line, a failing source's exception where the reader
// reaches it; and a reader that stops early leaves no thread behind.
#include "platform/drawing/db/DxfGroupReader.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>

#include <cmath>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct SourceBroke : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// A source over `bytes` handing out at most `step` bytes a call, failing
// once `failAt` bytes are given (never when negative).
DxfByteSource sourceOf(const QByteArray& bytes, qsizetype step, qsizetype failAt = -1)
{
    auto given = std::make_shared<qsizetype>(0);
    return [bytes, step, failAt, given](char* into, qsizetype max) -> qsizetype {
        if (failAt >= 0 && *given >= failAt)
            throw SourceBroke("the disk went away");
        qsizetype count = std::min({max, step, bytes.size() - *given});
        if (failAt >= 0)
            count = std::min(count, failAt - *given);
        std::memcpy(into, bytes.constData() + *given, static_cast<std::size_t>(count));
        *given += count;
        return count;
    };
}

// What a reader saw, in one text: each group with the line and position
// after it, then how the reading ended. The reader peeks before every
// group and pushes every third one back once, so that both cross the
// pieces' edges.
std::string transcript(DxfGroupReader& reader)
{
    std::string seen;
    int taken = 0;
    try {
        while (!reader.atEnd()) {
            const DxfGroup& peeked = reader.peek();
            const std::string peekedValue(peeked.value);
            const DxfGroup& g = reader.next();
            if (std::string(g.value) != peekedValue)
                return seen + "peek and next disagree\n";
            // A real read on the worker is the one its text reads as here.
            if (!std::isnan(g.real) && g.real != DxfGroupReader::toDouble(g))
                return seen + "real read ahead differs from its text\n";
            if (++taken % 3 == 0) {
                reader.pushBack();
                reader.peek();
                if (std::string(reader.next().value) != peekedValue)
                    return seen + "pushed back group changed\n";
            }
            seen += std::to_string(g.code) + "|" + std::string(g.value) + "|" + std::to_string(g.line) + "|" +
                    std::to_string(reader.line()) + "@" + std::to_string(reader.position()) + "\n";
        }
        seen += "end @" + std::to_string(reader.position()) + "\n";
    } catch (const DxfSyntaxError& e) {
        seen += "syntax error " + std::to_string(e.code) + " line " + std::to_string(e.line) + " after line " +
                std::to_string(reader.line()) + "\n";
    } catch (const SourceBroke&) {
        seen += "source broke after line " + std::to_string(reader.line()) + "\n";
    }
    return seen;
}

// Entities enough for a few dozen pieces of 64 bytes, CRLF or LF.
QByteArray drawingText(const char* lineEnd)
{
    QByteArray text = QByteArray("  0") + lineEnd + "SECTION" + lineEnd + "  2" + lineEnd + "ENTITIES" + lineEnd;
    for (int i = 0; i < 120; ++i) {
        for (const char* part : {"  0", "LINE", "  8", "Walls", " 10", "1.5", " 20", "-2.25", "  1", "  padded text  "})
            text += QByteArray(part) + lineEnd;
        text += QByteArray::number(i) + lineEnd + QByteArray::number(i * 3) + lineEnd;
    }
    text += QByteArray("  0") + lineEnd + "ENDSEC" + lineEnd + "  0" + lineEnd + "EOF" + lineEnd;
    return text;
}

constexpr qsizetype kSmallPiece = 64;

// The text's `n`th line (1-based) replaced by `by`.
QByteArray withLine(QByteArray text, int n, const QByteArray& by)
{
    qsizetype at = 0;
    for (int i = 1; i < n; ++i)
        at = text.indexOf('\n', at) + 1;
    const qsizetype end = text.indexOf('\n', at);
    const qsizetype cr = end > at && text[end - 1] == '\r' ? 1 : 0;
    return text.replace(at, end - cr - at, by);
}

TEST(DxfSplitAhead, ReadsAsTheTextSplitAsRead)
{
    const QByteArray crlf = drawingText("\r\n");
    const QByteArray lf = drawingText("\n");
    // Line 301 is a code line a few pieces in, at no piece's edge in particular,
    // and line 299 the X of a point.
    const struct
    {
        const char* name;
        QByteArray text;
    } texts[] = {
        {"CRLF", crlf},
        {"LF", lf},
        {"byte-order mark", QByteArray("\xEF\xBB\xBF") + crlf},
        {"no line end after the last group", crlf.chopped(2)},
        {"blanks after the last group", lf + " \t\r\n\n" + QByteArray(300, ' ') + "\x1a"},
        {"text after the blanks after the last group", lf + QByteArray(300, '\n') + "999"},
        {"a code that is no number in the third piece", withLine(lf, 301, "1O")},
        {"a code no group has", withLine(crlf, 301, "2000")},
        {"a blank code line", withLine(crlf, 301, "")},
        {"a text cut after a code line", lf.left(lf.indexOf("\n 20\n", 2000) + 5)},
        {"a line longer than many pieces", withLine(lf, 302, QByteArray(20 * kSmallPiece, 'x'))},
        {"a code of five digits", withLine(lf, 301, "00010")},
        {"a code of four digits and a sign", withLine(lf, 301, "-0005")},
        {"a code between tabs and a carriage return", withLine(lf, 301, "\t10\t\r")},
        {"a real with an exponent", withLine(crlf, 299, " +1.5E+02 ")},
        {"a real of sixteen digits", withLine(lf, 299, "-1234567890.123456")},
        {"a real that does not read", withLine(lf, 299, "1.5.2")},
    };
    for (const auto& t : texts) {
        for (qsizetype step : {1, 3, 64, 1 << 20}) {
            SCOPED_TRACE(std::string(t.name) + ", source steps of " + std::to_string(step));
            DxfGroupReader asRead(sourceOf(t.text, step), t.text.size(), kSmallPiece);
            DxfGroupReader ahead(sourceOf(t.text, step), t.text.size(), kSmallPiece, DxfGroupSplitting::Ahead);
            const std::string expected = transcript(asRead);
            ASSERT_GT(expected.size(), 1000u);
            EXPECT_EQ(transcript(ahead), expected);
        }
    }
}

TEST(DxfSplitAhead, AnErrorAheadIsThrownAtItsGroupAndNotBefore)
{
    const QByteArray text = withLine(drawingText("\n"), 301, "x");
    DxfGroupReader reader(sourceOf(text, 1 << 20), text.size(), kSmallPiece, DxfGroupSplitting::Ahead);
    // Groups of lines 1-299 read; the code on line 301 is the bad one.
    for (int i = 0; i < 150; ++i)
        EXPECT_EQ(reader.next().line, 2 * i + 1);
    EXPECT_FALSE(reader.atEnd()); // the bad line is text, not the end
    try {
        reader.next();
        ADD_FAILURE() << "the bad code line read";
    } catch (const DxfSyntaxError& e) {
        EXPECT_EQ(e.code, 253);
        EXPECT_EQ(e.line, 301);
    }
}

TEST(DxfSplitAhead, AFailingSourcesExceptionComesWhereTheReaderReachesIt)
{
    const QByteArray lf = drawingText("\n");
    const qsizetype groupEdge = lf.indexOf("  0\nLINE\n", lf.size() / 2);
    for (qsizetype failAt :
         {qsizetype(0), qsizetype(2), qsizetype(700), groupEdge, groupEdge + 2, lf.size() - 3, lf.size()}) {
        for (qsizetype step : {1, 7, 1 << 20}) {
            SCOPED_TRACE("failing at " + std::to_string(failAt) + ", steps of " + std::to_string(step));
            const QByteArray text = lf + "\n\n"; // ends in blanks, which the failure cuts short
            std::string expected;
            try {
                DxfGroupReader asRead(sourceOf(text, step, failAt), text.size(), kSmallPiece);
                expected = transcript(asRead);
            } catch (const SourceBroke&) {
                expected = "source broke while opening";
            }
            std::string got;
            try {
                DxfGroupReader ahead(sourceOf(text, step, failAt), text.size(), kSmallPiece, DxfGroupSplitting::Ahead);
                got = transcript(ahead);
            } catch (const SourceBroke&) {
                got = "source broke while opening";
            }
            EXPECT_EQ(got, expected);
        }
    }
}

TEST(DxfSplitAhead, AReaderThatStopsEarlyStopsTheWorker)
{
    const QByteArray text = drawingText("\n");
    for (bool consumerThrows : {false, true}) {
        SCOPED_TRACE(consumerThrows ? "the consumer throws" : "the consumer stops");
        struct Calls
        {
            std::mutex mutex;
            std::condition_variable changed;
            int count = 0;
        };
        auto calls = std::make_shared<Calls>();
        // Held by the source alone: once the source is gone, so is every
        // thread that could call it.
        auto token = std::make_shared<int>(0);
        DxfByteSource source = [calls, token, inner = sourceOf(text, kSmallPiece)](char* into, qsizetype max) {
            {
                std::lock_guard lock(calls->mutex);
                ++calls->count;
            }
            calls->changed.notify_all();
            return inner(into, max);
        };
        try {
            DxfGroupReader reader(std::move(source), text.size(), kSmallPiece, DxfGroupSplitting::Ahead);
            reader.next();
            // The first bytes, then the worker's: it reads on until its queue
            // is full and waits there, or is on its way to.
            std::unique_lock lock(calls->mutex);
            calls->changed.wait(lock, [&] { return calls->count >= 2; });
            lock.unlock();
            if (consumerThrows)
                throw std::runtime_error("the object refused its data");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(token.use_count(), 1);
        // The worker did not read on to the end while it waited.
        std::lock_guard lock(calls->mutex);
        EXPECT_LT(calls->count, text.size() / kSmallPiece / 2);
    }
}

TEST(DxfSplitAhead, ASmallTextIsSplitAsRead)
{
    // No worker for a text of two pieces or less: only a reader that splits
    // as it reads can resync, so this one does.
    const QByteArray text("  0\nSECTION\n  2\nENTITIES\nbroken\n  0\nLINE\n  8\nWalls\n");
    DxfGroupReader reader(sourceOf(text, 5), text.size(), 64, DxfGroupSplitting::Ahead);
    reader.next();
    reader.next();
    ASSERT_TRUE(reader.resyncToNextObject());
    EXPECT_EQ(reader.next().value, "LINE");
}

} // namespace

namespace {

// The groups a reader gives, each with its code's line, and how it ended.
std::string groupsOf(DxfGroupReader& reader)
{
    std::string seen;
    try {
        while (!reader.atEnd()) {
            const DxfGroup& g = reader.next();
            seen += std::to_string(g.code) + "|" + std::string(g.value) + "|" + std::to_string(g.line) + "\n";
        }
        seen += "end\n";
    } catch (const DxfSyntaxError& e) {
        seen += "syntax error " + std::to_string(e.code) + " line " + std::to_string(e.line) + "\n";
    }
    return seen;
}

} // namespace

// A drawing written where lines end with a CR alone reads as the same drawing
// with CRLF, and so does one whose lines were partly written again with CRLF
// or LF, through every way of reading it; in a text whose lines end with CRLF
// or LF a CR alone stays in its value.
TEST(DxfLineEnds, ACarriageReturnAloneEndsALineWhereTheTextsLinesEndSo)
{
    const QByteArray crlf = drawingText("\r\n");
    QByteArray mixed;
    {
        const QList<QByteArray> lines = crlf.chopped(2).split('\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            static const char* const kEnds[] = {"\r", "\r\n", "\n", "\r", "\r"};
            mixed += lines[i].chopped(lines[i].endsWith('\r') ? 1 : 0) + (i < 2 ? "\r" : kEnds[i % 5]);
        }
    }
    const struct
    {
        const char* name;
        QByteArray text;
        QByteArray sameAs;
    } texts[] = {
        {"CR", drawingText("\r"), crlf},
        {"CR after a byte-order mark", QByteArray("\xEF\xBB\xBF") + drawingText("\r"), crlf},
        {"CR, CRLF and LF mixed", mixed, crlf},
        {"a CR inside a text value of CRLF lines", withLine(crlf, 14, "  padded\rtext  "), {}},
        {"a CR inside a text value of LF lines", withLine(drawingText("\n"), 14, "  padded\rtext  "), {}},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.name);
        DxfGroupReader reference(t.sameAs.isEmpty() ? t.text : t.sameAs);
        const std::string expected = groupsOf(reference);
        ASSERT_NE(expected.find("\nend\n"), std::string::npos) << expected;
        if (t.sameAs.isEmpty()) {
            EXPECT_NE(expected.find("|  padded\rtext  |13"), std::string::npos) << "the CR was taken for a line end";
        }
        DxfGroupReader whole(t.text);
        EXPECT_EQ(groupsOf(whole), expected);
        for (qsizetype step : {1, 3, 64, 1 << 20}) {
            SCOPED_TRACE("source steps of " + std::to_string(step));
            DxfGroupReader asRead(sourceOf(t.text, step), t.text.size(), kSmallPiece);
            EXPECT_EQ(groupsOf(asRead), expected);
            DxfGroupReader ahead(sourceOf(t.text, step), t.text.size(), kSmallPiece, DxfGroupSplitting::Ahead);
            EXPECT_EQ(groupsOf(ahead), expected);
        }
    }
}
