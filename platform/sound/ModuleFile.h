// Telling a whole loadable module from one cut short or changed, before the dynamic loader maps it.
#pragma once

#include <QByteArray>

#include <optional>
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

// The SHA-256, in lower-case hex, of what the dynamic loader takes from the
// shared object at `path`: its ELF header without the fields that locate
// the section table, its table of segments, and the file bytes of each
// loadable segment. Stripping a module (which drops the symbol table, the
// debugging sections and the section table) leaves this digest as it was;
// any change to the code, data or dynamic section the loader maps changes
// it. Nothing for a file IsCompleteSharedObject refuses.
std::optional<QByteArray> LoadedImageDigest(const std::string& path);

}  // namespace slidora::platform
