// A picture reduced to a palette of 256 colours.
#pragma once

#include <QImage>

#include <span>

namespace slidora::art {

// Keeps every colour of `keyColours` exactly, fills the rest of the palette
// with the picture's most frequent other colours and maps each remaining
// colour (anti-aliased edges) to its nearest entry. No dithering, so flat
// areas stay flat. The result is Format_Indexed8 with 256 colours, unused
// entries black.
QImage ReduceToPalette(const QImage& picture, std::span<const QRgb> keyColours);

}  // namespace slidora::art
