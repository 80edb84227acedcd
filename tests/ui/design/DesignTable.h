// The shape of a window's design as the tests hold it, written from the design and not from the code.
#pragma once

#include <QRgb>

#include <optional>
#include <span>

namespace slidora::testing::design {

enum class Kind { Picture, Label, Button, Frame, HScrollBar };

struct Font {
    const char* family = nullptr;  // nullptr: the toolkit's own font
    double points = 0;
    bool bold = false;
    bool italic = false;
};

struct Control {
    const char* name;
    Kind kind;
    const char* container;  // the frame it lies in; nullptr: the window's client area
    int left;               // twips, from the container's corner
    int top;
    int width;
    int height;
    const char* text;                // nullptr: written from the game's state, not fixed by the design
    Font font;                       // family nullptr: not given by the design
    std::optional<QRgb> textColour;  // nullopt: the system's text colour
};

struct Window {
    const char* caption;
    QRgb background;
    int clientWidth;  // twips
    int clientHeight;
    std::span<const Control> controls;
};

}  // namespace slidora::testing::design
