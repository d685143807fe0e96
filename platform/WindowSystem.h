#pragma once
// The window system under the toolkit, for what the toolkit does not ask of it.
namespace WindowSystem {

// Waits until the window system has done what the program asked of it so far, and the events that
// caused (a pointer let go: the crossing of the window under it) have come in. Nothing where the
// toolkit runs on no X server.
void Sync();

}  // namespace WindowSystem
