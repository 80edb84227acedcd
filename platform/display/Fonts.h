// Stand-in fonts for the families the windows were designed with.
#pragma once

namespace slidora::platform {

// The windows ask for the fonts they were designed with. Where those are not
// installed, metric-compatible families stand in for them, so every text
// fits where the design puts it.
void InstallFontSubstitutions();

}  // namespace slidora::platform
