// A help request as the game hands it to the help viewer, and its form on the pipe between them.
#pragma once

// Requests are data only. QtCore only: the viewer program builds this file too.

#include <QByteArray>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace slidora::help {

// The help viewer commands the game knows, with their values.
enum HelpCommand : std::uint32_t {
    HELP_CONTEXT = 1,
    HELP_QUIT = 2,
    HELP_CONTENTS = 3,
    HELP_HELPONHELP = 4,
    HELP_CONTEXTPOPUP = 8,
    HELP_FINDER = 11,
    HELP_COMMAND = 258,
};

// The data of a request: a number, or the bytes of a text where the command
// takes the address of one (its terminating NUL included).
using HelpData = std::variant<std::uint32_t, std::string>;

struct HelpRequest {
    std::string file;  // 8-bit path, perhaps followed by ">window"
    std::uint32_t command = 0;
    HelpData data;
    // When the player asked, as the window system counts time (on X11 the
    // server's milliseconds); 0: not known. A viewer that brings its window
    // forward shows the window manager this time as the player's.
    std::uint32_t userTime = 0;
    // Where the window system hands out tokens for bringing another
    // program's window forward (Wayland's activation), one for this request:
    // the viewer shows it to the compositor with its window. Empty: none.
    std::string activationToken = {};
    bool operator==(const HelpRequest&) const = default;
};

constexpr std::size_t kMaxHelpFileArgument = 4096;
constexpr std::size_t kMaxHelpDataBytes = 16 * 1024;
constexpr std::size_t kMaxActivationTokenBytes = 1024;

// One request as one frame: a 32-bit length, then the fields. The user time
// and the activation token come last, the token only when there is one; a
// frame without them (from an earlier game) reads as time 0 and no token.
QByteArray EncodeHelpRequest(const HelpRequest& request);

// Collects frames from a byte stream that arrives in pieces of any size.
class HelpRequestDecoder {
public:
    // Appends bytes and moves every complete request into out. False once the
    // stream has broken the protocol; the reader should then stop reading.
    bool Feed(const QByteArray& bytes, std::vector<HelpRequest>& out);

private:
    bool Break();

    QByteArray buffer_;
    bool broken_ = false;
};

}  // namespace slidora::help
