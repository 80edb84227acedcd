// Where the game finds the files it runs with: the help viewer, the sound output module and the help file.
#pragma once

// Each lies at a fixed path relative to the game's own folder, chosen when the game was configured for its
// install layout; in the build tree, where that path leads nowhere, they lie beside the game.

#include <QByteArray>
#include <QString>

namespace slidora::platform {

// The file `name` under `relativeDir` from `gameFolder` when it exists there,
// else beside the game when it exists there, else the first (so a message
// names where it was expected).
QString FileForGame(const QString& gameFolder, const QString& relativeDir, const QString& name);

// A path to the folder the file system names `name` (bytes, as the kernel
// keeps them) that leads there when converted back to bytes: its name
// decoded in the file system's encoding, or, for a name not valid in that
// encoding, a path through a descriptor held open from then on.
QString FolderPath(const QByteArray& name);

// The three, for the running program.
QString HelpViewerProgram();
QString SoundOutputModule();
QString HelpFileFolder();

}  // namespace slidora::platform
