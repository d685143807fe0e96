#pragma once
// The lock keys as the keyboard's lights show them. On X the lights are the keyboard extension's
// named indicators "Caps Lock", "Num Lock" and "Scroll Lock": the state the server keeps, whichever
// program had the keyboard when a key was pressed (holding Scroll Lock down, which locks nothing on
// most key maps, lights nothing either). Elsewhere the toolkit's key state answers.
namespace KeyLocks {

enum class Lock { Caps, Num, Scroll };

bool IsOn(Lock lock);

}  // namespace KeyLocks
