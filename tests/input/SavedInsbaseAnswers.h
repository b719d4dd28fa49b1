#pragma once

#include "tests/support/FileContents.h"
#include "tests/support/PrivateProgramHome.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstddef>

// Script lines that answer an INSBASE prompt with `answer` and save the
// drawing as answer number `i`: INSBASE keeps all three coordinates.
inline QString SavedInsbaseAnswer(const PrivateProgramHome& home, const char* answer, std::size_t i)
{
    return QStringLiteral("SETVAR INSBASE %1\n_SAVE %2\n")
        .arg(QString::fromLatin1(answer), home.Path(QStringLiteral("work/answer%1.dxf").arg(i)));
}

// Expects each case's point (`expected`, named by `what`) in the drawing
// saved for its answer.
template <class Case, std::size_t N>
void ExpectSavedInsbase(const PrivateProgramHome& home, const Case (&cases)[N])
{
    for (std::size_t i = 0; i < N; ++i) {
        const QList<double> got = PrivateProgramHome::DxfHeaderPoint(
            QString::fromUtf8(ReadAll(home.Path(QStringLiteral("work/answer%1.dxf").arg(i)))), "$INSBASE");
        ASSERT_EQ(got.size(), 3) << cases[i].what;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(got[k], cases[i].expected[k], 1e-9) << cases[i].what << ", coordinate " << k;
    }
}
