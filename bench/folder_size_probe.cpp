// The folder sizing compare_with_peers times against gdu and du: what the
// engine does to size a folder (the file system's disk usage, walked on a
// task pool), in a program that loads nothing else, as the peers load
// nothing else.
//
//   folder_size_probe FOLDER     prints its size in bytes

#include "platform/concurrency/TaskPool.hpp"
#include "platform/files/PosixFileSystem.hpp"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: folder_size_probe FOLDER\n";
        return 2;
    }
    zentrel::platform::TaskPool pool;
    std::cout << zentrel::platform::PosixFileSystem::shared().diskUsage(argv[1], &pool) << "\n";
    return 0;
}
