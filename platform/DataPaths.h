#pragma once
// The per-user data folder and the folders below it. What the editor keeps beside its program or in
// the current folder on other systems (libraries, recovery copies, temporary files, property
// descriptions, style schemes, textures) lives below one folder: $KORVO_HOME when set, else
// $XDG_DATA_HOME/korvo, else ~/.local/share/korvo.
#include <string>

namespace DataPaths {

std::string Home();          // the data folder itself, created on first use
std::string LibraryDir();    // "Library": stencil library and recovery stores
std::string TempDir();       // "temp": temporary files
std::string StencilDir();    // "stencil": property descriptions
std::string StyleSchemeDir();// "StyleScheme"
std::string TextureDir();    // "texture"

// Creates an empty temporary file safely (mkstemp) in 'dir' (TempDir() when empty) with the name
// prefix 'prefix' and the ending 'suffix'; returns its path, or "" on failure.
std::string MakeTempFile(const std::string& prefix, const std::string& suffix = "", const std::string& dir = "");

// A temporary file as MakeTempFile makes it (in 'dir', which must be given), left open for reading and
// writing in 'fd' with an exclusive lock (flock) held through that descriptor until it is closed: the
// mark of a temporary file in use, which RemoveUnheldTempFiles leaves alone. Returns its path, or ""
// (and -1 in 'fd') on failure.
std::string MakeHeldTempFile(const std::string& prefix, const std::string& suffix, const std::string& dir, int& fd);

// Removes from 'dir' the regular files named 'prefix' + six letters or digits + 'suffix' (the names
// MakeTempFile gives) that no process holds a lock on: what programs killed while they wrote them left
// behind. A file made by MakeHeldTempFile and still open is never touched. Returns how many went.
size_t RemoveUnheldTempFiles(const std::string& prefix, const std::string& suffix, const std::string& dir);

// Creates 'dir' and its parents; true when it exists afterwards.
bool MakeDirs(const std::string& dir);

}  // namespace DataPaths
