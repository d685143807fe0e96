#pragma once
// GUID text: the 36-character 8-4-4-4-12 form, no braces, upper case when produced here.
#include <string>

#include "platform/Guid.h"

// The text of *guid in upper case; a null pointer gives the nil GUID's text.
std::string MakeUuidToString(const GUID* guid);
// The GUID of 'text' (either letter case); text that is not a GUID gives the nil GUID.
GUID MakeStringToUuid(const std::string& text);
// The value of a hexadecimal digit in either case, -1 for any other character.
int HexValue(char c);
