// What the game and its help viewer do before and while Qt starts: standard streams kept open, a display that cannot be
// opened told in one line.
#pragma once

#include <QApplication>

#include <memory>

namespace slidora::platform {

// A standard stream closed at start would hand its number to the first file
// or connection the program opens: warnings meant for standard error would
// be written into the display's socket, requests read from a file. Call it
// first thing in main, before anything opens a file.
void KeepStandardStreamsOpen();

// Makes the application object; a display that cannot be opened ends the
// program with one line on standard error and exit status 1.
std::unique_ptr<QApplication> StartApplication(int& argc, char** argv);

}  // namespace slidora::platform
