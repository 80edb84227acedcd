// Telling a whole loadable module from one cut short, before the dynamic loader maps it.
#pragma once

#include <string>

namespace slidora::platform {

// True when the file at `path` looks like a whole shared object that this
// program could load: a regular file with a sane ELF header of the program's
// own class, byte order and machine, and every loadable segment inside the
// file. The dynamic loader maps segments without looking at the file's size,
// so a module cut short (a damaged install, a full disk) would load and then
// end the program with SIGBUS at its first touch of the missing part. Never
// blocks: a FIFO or a device at `path` is refused without being read.
bool IsCompleteSharedObject(const std::string& path);

}  // namespace slidora::platform
