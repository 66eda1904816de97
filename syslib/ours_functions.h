// The numbers of the functions of our own (syslib/ours.h), beside the system's list in functions.h: user
// family 9000..9099, a range the system does not use. One flat list in ascending order.
#ifndef SYSLIB_OURS_FUNCTIONS_H
#define SYSLIB_OURS_FUNCTIONS_H

#include <cstdint>

namespace syslib::ours {

// 9000..9009: the picture at its own resolution
inline constexpr int32_t kPicload = 9000;
inline constexpr int32_t kPicinfo = 9001;
inline constexpr int32_t kPicread = 9002;
inline constexpr int32_t kPicview = 9003;
// 9010..9019: input
inline constexpr int32_t kEvent = 9010;
// 9020..9029: the overlay
inline constexpr int32_t kOverlaycolour = 9020;
inline constexpr int32_t kOverlayclear = 9021;
inline constexpr int32_t kOverlaypoly = 9022;
inline constexpr int32_t kOverlayrect = 9023;
// 9030: the transcript
inline constexpr int32_t kTranscript = 9030;

}  // namespace syslib::ours

#endif
