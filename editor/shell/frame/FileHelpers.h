#pragma once
// File helpers of the shell, used by the model, the view and the library and recovery panels too.
#include <string>

// Deletes a file, or a folder with everything in it, silently. With 'permanent' 0 the item is moved
// to the user's trash (the desktop's Trash folder, with its information file) instead. Empty paths
// and the root folder are refused. Answers 0 on success, else an errno value.
int DeleteFileOrFolder(const std::string& path, int permanent);

// Makes a new empty file with the prefix "~EX" in the temporary folder; 'out' is its full name.
// False (and 'out' empty) when none can be made.
bool GetTempFileName(std::string& out);

// Drops the space that deleted elements keep in a compound file store: the store is copied into a
// fresh file beside it (created exclusively) that is then renamed over the store. Any failure leaves
// the store as it was and no copy behind. True when the store was compacted.
bool CompactStore(const std::string& storePath);

// Converts the 8-bit string 's' of the code page (0 the system's, 936: GBK; 65001: UTF-8; 1252) with
// its terminator into 'buffer' of 'length' wide characters. Answers the buffer, or null when a
// pointer is null, the code page is unknown or the buffer is too small (its first character is 0).
wchar_t* AnsiToWide(wchar_t* buffer, const char* s, int length, unsigned codePage);
