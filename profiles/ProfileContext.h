#pragma once

#include "profiles/ProfileFolders.h"

class CZrProfileImpl;
class ProfileMessages;
class ProfilePartsFactory;
class ProfileUserInterface;

// What every profile shares with its manager: the folder rules with the two
// release names, where messages go, the live user interface, the maker of
// its preference groups and file locations, and which profiles are the fixed
// and the current one. The manager owns it and keeps the two pointers current.
struct ProfileContext
{
    ProfileFolders folders;
    ProfileMessages* messages = nullptr;
    ProfileUserInterface* userInterface = nullptr; // null while there is no user interface
    ProfilePartsFactory* parts = nullptr;          // null gives empty parts
    CZrProfileImpl* fixedProfile = nullptr;
    const CZrProfileImpl* currentProfile = nullptr;
};
