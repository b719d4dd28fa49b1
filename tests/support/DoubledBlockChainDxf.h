#pragma once

// Doubled nested blocks (as DoubledBlockChain.h puts them in a database) as
// the DXF text of a drawing, for tests that open it in the program.
#include "tests/support/DxfText.h"

#include <QString>

#include <cmath>

// Blocks D0 ... D<depth>: D0 holds a red line from (0, 0) to (1, 1), and
// block k holds references of block k - 1 at the origin and 2^k along X; the
// model space holds one reference of the outermost at the origin. Its copy j
// of the line runs from (2j, 0) to (2j + 1, 1).
inline QString DoubledBlockChainDxf(int depth)
{
    QString blocks;
    for (int k = 0; k <= depth; ++k) {
        blocks += QStringLiteral("0\nBLOCK\n8\n0\n2\nD%1\n70\n0\n10\n0\n20\n0\n30\n0\n3\nD%1\n").arg(k);
        if (k == 0)
            blocks += DxfLine(0, 0, 1, 1, 1);
        else
            for (const double x : {0.0, std::ldexp(1.0, k)})
                blocks += QStringLiteral("0\nINSERT\n8\n0\n2\nD%1\n10\n%2\n20\n0\n30\n0\n")
                              .arg(k - 1)
                              .arg(QString::number(x, 'f', 0));
        blocks += QStringLiteral("0\nENDBLK\n8\n0\n");
    }
    return QStringLiteral("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n") +
           blocks + QStringLiteral("0\nENDSEC\n") +
           DxfDrawingOf(QStringLiteral("0\nINSERT\n8\n0\n2\nD%1\n10\n0\n20\n0\n30\n0\n").arg(depth));
}
