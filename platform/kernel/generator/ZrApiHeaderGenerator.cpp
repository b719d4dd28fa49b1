// Writes the public add-on interface header: the template with its marker
// line replaced by one declaration per row of the position table, in the
// table's order (which is the order of the virtual table).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

std::string Declarations()
{
    std::ostringstream out;
#define ZRAPI_OP(position, name, family, result, parameters, failure, resetsErrno)                                     \
    out << "  virtual " #result " " #name #parameters " = 0; // " #position "\n";
#define ZRAPI_KERNEL_OP(position, name, family, result, parameters)                                                    \
    out << "  virtual " #result " " #name #parameters "; // " #position ", the kernel's own\n";
#define ZRAPI_OWN_OP(position, name, family, result, parameters)                                                       \
    out << "  virtual " #result " " #name #parameters " = 0; // " #position "\n";
#include "platform/kernel/CZrAPIPositions.def"
    return out.str();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: ZrApiHeaderGenerator <template> <output>\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 1;
    }
    const std::string marker = "@ZRAPI_DECLARATIONS@";
    std::ostringstream text;
    std::string line;
    while (std::getline(in, line)) {
        if (line == marker)
            text << Declarations();
        else
            text << line << "\n";
    }
    // Write beside the target and rename, so a half-written header never exists.
    const std::string temporary = std::string(argv[2]) + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << text.str();
        if (!out.flush()) {
            std::cerr << "cannot write " << temporary << "\n";
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), argv[2]) != 0) {
        std::cerr << "cannot rename " << temporary << "\n";
        return 1;
    }
    return 0;
}
