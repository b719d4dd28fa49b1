#pragma once

// The result codes of the profile manager's operations; the numbers are the
// drawing platform's result codes, which callers and automation clients see.
enum ProfileResult : int
{
    kProfileOk = 0,
    kProfileNotApplicable = 4,
    kProfileInvalidInput = 5,
    kProfileCannotOpenFile = 48,
    kProfileNoFileName = 51,
    kProfileNotFound = 359,
    kProfileIsCurrent = 363,
    kProfileFileStepFailed = 366,
};
