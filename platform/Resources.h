// The executable's resources, addressed by number as the game's design addresses them.
#pragma once

#include <QCursor>
#include <QIcon>
#include <QImage>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace slidora::platform {

// Every loader answers "no such resource" (nullopt, or a null image) for an id the program does not carry.

// Text resource: the string table.
std::optional<std::string> LoadResString(int id);

// The pictures (piece bitmaps and window pictures) come in two sets: at
// their natural size, and drawn twice as fine for screens of double pixel
// density. At a device pixel ratio of 2 or more a loader answers with the
// fine one, marked with a device pixel ratio of 2 so that it covers the same
// logical size; below that, or when Qt's QT_HIGHDPI_DISABLE_2X_IMAGE_LOADING
// is set, with the natural one. Without a ratio, the application's is used.

// The highest device pixel ratio of the application's screens; 1 when there
// is no GUI application.
qreal ApplicationPixelRatio();

// The piece pictures, by the numbers of ResourceIds.h.
QImage LoadResBitmap(int id);
QImage LoadResBitmap(int id, qreal devicePixelRatio);

// Icon groups, as a 32 x 32 image with transparency.
QImage LoadResIconImage(int groupId);
QIcon LoadResIcon(int groupId);

// A mouse pointer made from one of the two pointer icons, its hot spot on
// the white disc between the two arrows.
std::optional<QCursor> LoadResCursor(int groupId);

// Raw data of the named type "WAVE": the win sound and the move sound.
std::optional<std::vector<std::uint8_t>> LoadResWave(int id);

// Pictures stored with a window rather than by number.
enum class WindowPicture { Board, WinBubble, WinRosette };
QImage LoadWindowPicture(WindowPicture picture);
QImage LoadWindowPicture(WindowPicture picture, qreal devicePixelRatio);

}  // namespace slidora::platform
