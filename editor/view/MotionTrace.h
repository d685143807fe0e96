#pragma once
// An opt-in trace of what a drawing window's thread spends on input, paints and autosaves, for
// measuring pauses from outside (the end-to-end stories). Set KORVO_TRACE_MOTION=<file> in the
// environment of the program, and every handled mouse event and paint of a drawing window, every
// mouse event of a stencil list and every autosave tick of a drawing view appends one line to <file>:
//     <start ms> <what> <duration ms> <x> <y> <buttons> <thread ms>
// with the start on the monotonic clock in milliseconds, <what> one of motion, down, up, paint
// (x, y the corner of the painted box), autosave (x 1 when the tick handed a copy to the writer) and
// list-down, list-motion, list-up (a stencil list's, which hands an element's drag on to the views),
// element-read (a large stencil element read in a pause of the program while it is dragged: x the
// figures read so far, y those known, buttons 1 once all are read), and <buttons> 1 while the left
// button is down; <thread ms> is the processor time the thread has
// used so far (at the end), which tells the work of the thread from the waits a busy machine imposes
// on it. Without the variable nothing is written or timed.
namespace MotionTrace {

// Whether the trace is on (the variable is read once, here).
bool Enabled();
// Milliseconds of the monotonic clock.
double NowMs();
// Appends a line (when enabled) for something that began at 'startMs' and ends now.
void Log(const char* what, double startMs, int x = 0, int y = 0, int buttons = 0);

}  // namespace MotionTrace
