#pragma once

namespace gelmor {

// Makes sure descriptors 0, 1 and 2 are open, on /dev/null where they were
// closed. A launcher or service manager may start the program with them
// closed; the next file opened would then take one of those numbers, and
// whatever the libraries write to "stderr" (Qt's start-up warnings) would land
// in it: in the frames' memory file, or in the connection to the display.
// Where /dev/null cannot be opened, ends the program with status 1, saying
// why on stderr unless stderr is one of the closed streams.
// Call it first thing in main, before anything opens a file.
void OpenClosedStandardStreams();

} // namespace gelmor
