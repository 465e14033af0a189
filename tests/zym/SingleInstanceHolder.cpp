// A copy of the program as far as the single-instance rule sees it: takes the key given as its
// argument, writes "1" (taken) or "0" to standard output, and holds the key until its standard
// input closes or it is killed.
#include "SingleInstance.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    SingleInstance instance(QString::fromLocal8Bit(argv[1]));
    const bool taken = instance.Create();
    std::fputs(taken ? "1" : "0", stdout);
    std::fflush(stdout);
    while (std::fgetc(stdin) != EOF) {
    }
    return 0;
}
