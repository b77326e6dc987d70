#pragma once
// The desktop's screenshot key (F12): the running scene drawn again into an
// offscreen 1280 x 720 picture and written as PNG into "screenshots/" below
// the working directory, numbered so that nothing is overwritten.

#include <string>

namespace hosts {

// Returns the written file, or "" (logged) when nothing could be written.
std::string saveSceneScreenshot(const std::string& folder = "screenshots");

}  // namespace hosts
