#pragma once

#include "platform/dbautomation/OdOxObjectClass.h"

class OdDbBlockReference;

// Gives a reference placed in a drawing one attribute per attribute
// definition of its block that is not constant: the definition's tag, its
// default value as the text, and its text placed as the reference places the
// block's contents.
void OxAddAttributesFromBlock(OdDbBlockReference& reference);

// Whether a text is a tag: not empty and without spaces.
bool OxIsTag(const QString& text);

// The members of an attribute definition beside those of its text.
const OxMembers& OxAttributeDefinitionMembers();
