// The win dialog's two pictures, drawn from their SVG files (win_bubble.svg and win_rosette.svg).
#pragma once

// Drawn at `scale` times their natural size (1 for the dialog as designed). A null image when a drawing cannot
// be read.

#include <QImage>
#include <QSize>

#include <array>

namespace slidora::art {

inline constexpr QRgb kDialogBackground = 0xFFC0C0FF;

inline constexpr QSize kBubbleSize{275, 128};
inline constexpr QSize kRosetteSize{163, 172};

// Colours the palette reduction must keep exactly.
inline constexpr std::array<QRgb, 4> kBubbleColours{kDialogBackground, 0xFFFFFFCE /* cream */, 0xFF000000,
                                                    0xFFE7E7E7 /* shadow */};
inline constexpr std::array<QRgb, 14> kRosetteColours{kDialogBackground, 0xFFFF9C9C, 0xFFFFD6D6,
                                                      0xFFC64A4A,  // rosette pinks and dark red
                                                      0xFFFFD6C6,        0xFFFFC6AD, 0xFFEFAD94,  // skin
                                                      0xFF84B5B5,        0xFF7BC6BD, 0xFFB5DBD8,  // cap and collar
                                                      0xFFF7DE7B,        0xFFDEB54A,              // blond hair
                                                      0xFF000000,        0xFFFFFFFF};

QImage DrawWinBubble(int scale);
QImage DrawWinRosette(int scale);

}  // namespace slidora::art
