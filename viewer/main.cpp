// The program: no command line, no environment of its own, one window.

#include "standard_streams.h"
#include "start_up.h"

int main(int argc, char* argv[])
{
    gelmor::OpenClosedStandardStreams();
    return gelmor::RunProgram(argc, argv);
}
