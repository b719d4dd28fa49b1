#pragma once

// While a long evaluation (a LISP loop) runs on the program's thread, the
// program still repaints and answers its channels: this lets the pending
// events through once, with the user's own input set aside unused so that
// nothing typed or clicked runs in the middle of the evaluation. Esc is heard.
// Returns true when Esc was pressed meanwhile.
bool LetEventsThroughWhileBusy();
