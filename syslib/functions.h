// The numbers of the system's functions that the service routines call, one flat list per family in
// ascending order. A gap in the numbers is a gap in the list.
#ifndef SYSLIB_FUNCTIONS_H
#define SYSLIB_FUNCTIONS_H

#include <cstdint>

namespace syslib::user {

// 0..3
inline constexpr int32_t kLang = 1;
inline constexpr int32_t kWorkarea = 2;
// 150..157
inline constexpr int32_t kSysversion = 157;
// 200..216
inline constexpr int32_t kPlaneenable = 200;
inline constexpr int32_t kPlaneselect = 211;
// 302..328
inline constexpr int32_t kMemwidth = 317;
inline constexpr int32_t kMemheight = 318;
inline constexpr int32_t kWorkalloc = 320;
inline constexpr int32_t kWorkfree = 321;
inline constexpr int32_t kDispwidth = 326;
inline constexpr int32_t kDispheight = 327;
// 352..367
inline constexpr int32_t kDot = 352;
inline constexpr int32_t kLine = 354;
inline constexpr int32_t kCircle = 358;
inline constexpr int32_t kFillrect = 359;
// 400..412
inline constexpr int32_t kText = 403;
// 454, 455
inline constexpr int32_t kU454 = 454;
inline constexpr int32_t kU455 = 455;
// 550..567
inline constexpr int32_t kPutchar = 563;
// 800..809
inline constexpr int32_t kTickcount = 807;
// 1000..1079
inline constexpr int32_t kMouse = 1006;
inline constexpr int32_t kCursorinit = 1010;
inline constexpr int32_t kCursoron = 1011;
inline constexpr int32_t kCursoroff = 1012;
inline constexpr int32_t kCursormove = 1013;
inline constexpr int32_t kCursorstate = 1015;
inline constexpr int32_t kButtonsize = 1061;
inline constexpr int32_t kButton = 1065;
inline constexpr int32_t kMsgbox = 1071;
inline constexpr int32_t kCursorpos = 1074;

}  // namespace syslib::user

#endif
