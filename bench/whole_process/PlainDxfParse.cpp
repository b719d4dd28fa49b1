// The open's plain baseline as a process: parses a DXF file's groups the
// plain way and ends, printing how many it read.
#include "bench/dxf/PlainGroupParse.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: plain_dxf_parse FILE.dxf\n");
        return 2;
    }
    const PlainParseSummary parsed = parsePlainly(argv[1]);
    std::printf("%zu groups, %zu bytes of text, sums %lld and %g\n", parsed.groups, parsed.textBytes,
                static_cast<long long>(parsed.integers), parsed.reals);
    return parsed.groups == 0 ? 1 : 0;
}
