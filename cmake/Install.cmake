# Installation rules: filled in by the desktop integration work.
