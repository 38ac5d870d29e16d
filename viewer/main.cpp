// The program: no command line, no environment of its own, one window.

#include "start_up.h"

int main(int argc, char* argv[])
{
    return gelmor::RunProgram(argc, argv);
}
