#pragma once
// What the installed fonts of one family cover: characters and languages (fontconfig).
// Family names compare as fontconfig compares them (case-insensitively); a family that is not
// installed under that name covers nothing.
#include <string>

namespace FontCoverage {

// True when a scalable font of exactly this family is installed.
bool IsInstalled(const std::string& family);

// True when an installed font of the family has a glyph for the character.
bool HasCharacter(const std::string& family, char32_t ch);

// True when an installed font of the family supports the language ("zh-cn", "en", ...).
bool SupportsLanguage(const std::string& family, const std::string& language);

}  // namespace FontCoverage
