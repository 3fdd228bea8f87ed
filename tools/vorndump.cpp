// vorndump FILE.LOD: checks a download file and prints it readably.
#include <iostream>

#include "output/download_dump.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Usage: vorndump FILE.LOD\n";
        return 1;
    }
    return vorn::dump_download_file(argv[1], std::cout, std::cerr);
}
