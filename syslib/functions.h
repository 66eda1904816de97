// The numbers of the system's functions that have a name, one flat list per family in ascending order,
// each named as the device's dispatch table names it. A routine that the system names by the number alone
// (Lib_u201, Lib_i20set) writes the number where it calls.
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
inline constexpr int32_t kEllipse = 358;
inline constexpr int32_t kFillrect = 359;
inline constexpr int32_t kSegment = 366;
// 400..412
inline constexpr int32_t kMemtext = 402;
inline constexpr int32_t kText = 403;
// 550..567
inline constexpr int32_t kTextopen = 560;
inline constexpr int32_t kTextclose = 561;
inline constexpr int32_t kPutchar = 563;
inline constexpr int32_t kTextstate = 567;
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

namespace syslib::ilvo {

// Word 1 of a setting's call: store the value that follows, or read it back into word 2.
inline constexpr int32_t kSet = 0;
// Lib_i2get, for example, sends 2 in word 0 and 1 in word 1, then returns word 2 of the block
// after the call.
inline constexpr int32_t kGet = 1;

}  // namespace syslib::ilvo

#endif
