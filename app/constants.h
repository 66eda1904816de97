// Values that more than one part of the application uses: the planes it draws in, the value of its dots
// and ellipse, and where every mouse loop starts the cursor.
#ifndef APP_CONSTANTS_H
#define APP_CONSTANTS_H

#include <cstdint>

namespace app {

inline constexpr int32_t kDrawingPlanes = 192;  // the dots, lines, ellipse and text lines
inline constexpr int32_t kDrawValue = 1;        // dots and the ellipse
inline constexpr int32_t kCursorHomeX = 255;    // the centre of the display
inline constexpr int32_t kCursorHomeY = 239;

}  // namespace app

#endif
