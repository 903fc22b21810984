// Writes the working file at the path given, as the program does at start-up; the sync-order
// test watches its system calls.
#include "check/number_list.h"
#include "check/working_file.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: write_working_file PATH\n", stderr);
        return 2;
    }
    try {
        bankolt::writeWorkingFile(argv[1], bankolt::numberList());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
