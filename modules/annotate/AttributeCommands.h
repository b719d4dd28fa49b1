#pragma once

class OdEdCommandContext;

// ATTDEF and -ATTDEF on the command line: the modes, tag, prompt, default
// value, then the text's place, height and rotation.
void AttributeDefinitionCommand(OdEdCommandContext* context);

// -ATTEDIT: attributes of block references chosen by block name, tag and
// value patterns, edited one at a time (value, position, height, angle) or
// all at once by replacing a string in their values.
void AttributeEditCommand(OdEdCommandContext* context);
