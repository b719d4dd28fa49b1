#include "app/SplitArgumentText.h"

#include <cstring>
#include <memory>

std::vector<std::string> SplitArgumentWords(std::string_view text)
{
    std::vector<std::string> words;
    std::string current;
    bool inQuotes = false;
    bool escaped = false;
    // One step past the end stands for the terminating zero.
    for (size_t i = 0; i <= text.size(); ++i) {
        const char ch = i < text.size() ? text[i] : '\0';
        if (ch == '\0') {
            if (!current.empty())
                words.push_back(current);
            break;
        }
        const bool isQuote = ch == '"' && !escaped;
        if (isQuote)
            inQuotes = !inQuotes;
        const bool opening = isQuote && inQuotes;
        const bool closing = isQuote && !inQuotes;
        const bool separator = ch == ' ' && !escaped;

        bool escapeJustSet = false;
        if (ch == '\\') {
            escapeJustSet = !escaped;
            escaped = !escaped;
        } else {
            escaped = false;
        }

        if ((separator && !inQuotes && !current.empty()) || closing) {
            words.push_back(current);
            current.clear();
            continue;
        }
        if (opening || (separator && !inQuotes) || escapeJustSet)
            continue;
        current += ch;
    }
    return words;
}

namespace {

// The vectors and strings made here live as long as the process, as every
// argument vector does. Held here they stay reachable to the end and are
// given back at exit, so no leak checker ever reports them.
struct KeptArguments
{
    std::vector<std::unique_ptr<char[]>> texts;
    std::vector<std::unique_ptr<char*[]>> vectors;
};

KeptArguments& Kept()
{
    static KeptArguments kept;
    return kept;
}

char* copyText(std::string_view text)
{
    auto copy = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(copy.get(), text.data(), text.size());
    copy[text.size()] = '\0';
    return Kept().texts.emplace_back(std::move(copy)).get();
}

} // namespace

void SplitArgumentText(const char* text, const char* programPath, int& argc, char**& argv)
{
    const std::vector<std::string> words = SplitArgumentWords(text ? std::string_view(text) : std::string_view());
    char** vector = Kept().vectors.emplace_back(std::make_unique<char*[]>(words.size() + 2)).get();
    vector[0] = copyText(programPath ? std::string_view(programPath) : std::string_view());
    for (size_t i = 0; i < words.size(); ++i)
        vector[i + 1] = copyText(words[i]);
    vector[words.size() + 1] = nullptr;
    argc = int(words.size() + 1);
    argv = vector;
}
