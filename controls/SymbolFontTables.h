#pragma once
// Unicode counterparts of the codes 32 to 255 of the symbol fonts "Symbol", "Webdings",
// "Wingdings", "Wingdings 2" and "Wingdings 3".
#include <string>

// The 224 characters of the face (index = code - 32; 0 for none), or null for any other face.
// Face names compare case-insensitively.
const char32_t* SymbolFontTable(const std::string& face);
