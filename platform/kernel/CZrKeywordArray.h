#pragma once

#include "platform/kernel/CZrString.h"

#include <utility>
#include <vector>

// The keywords of one request as (global, local) pairs. The global form is the
// language-neutral word with a leading underscore that scripts and programs
// use; the local form is shown and typed. A keyword's index is its position.
class CZrKeywordArray : public std::vector<std::pair<CZrString, CZrString>>
{
public:
    using std::vector<std::pair<CZrString, CZrString>>::vector;
    using std::vector<std::pair<CZrString, CZrString>>::push_back;
    void push_back(const CZrString& global, const CZrString& local) { emplace_back(global, local); }
};
