#pragma once

#include "platform/dbautomation/OdOxObjectClass.h"

// The Add members of the collections, each as the collection's kind makes its
// records: by name for most tables, with an origin for blocks, with three
// points for coordinate systems; dictionaries, groups and layouts by name.
const OxMembers& OxTableAddMembers();
const OxMembers& OxBlocksAddMembers();
const OxMembers& OxUcsAddMembers();
const OxMembers& OxDictionariesAddMembers();
const OxMembers& OxGroupsAddMembers();
const OxMembers& OxLayoutsAddMembers();
