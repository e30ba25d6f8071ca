// The default system beep: the program's only sound, given where a command finds nothing to do.
#pragma once

void Beep();
// How many beeps the program has given; tests read it.
int BeepCount();
