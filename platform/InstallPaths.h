// Where the game finds the files it runs with: the help viewer, the sound output module and the help file.
#pragma once

// Each lies at a fixed path relative to the game's own folder, chosen when the game was configured for its
// install layout; in the build tree, where that path leads nowhere, they lie beside the game.

#include <QString>

namespace slidora::platform {

// The file `name` under `relativeDir` from `gameFolder` when it exists there,
// else beside the game when it exists there, else the first (so a message
// names where it was expected).
QString FileForGame(const QString& gameFolder, const QString& relativeDir, const QString& name);

// The three, for the running program.
QString HelpViewerProgram();
QString SoundOutputModule();
QString HelpFileFolder();

}  // namespace slidora::platform
