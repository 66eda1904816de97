// Service routines of our own, user family 9000 to 9099 (syslib/ours.h): the picture kept at its own
// resolution and its view, input beyond the mouse report, the overlay and the transcript.
#include <cstdint>

#include "syslib/call.h"
#include "syslib/ours.h"
#include "syslib/ours_functions.h"

using namespace syslib;

extern "C" {

int32_t Own_picload(const char* path, OwnPictureInfo* info, char* error, int32_t error_size) {
  return user_w0(ours::kPicload, path, info, error, error_size);
}
int32_t Own_picinfo(OwnPictureInfo* info) { return user_w0(ours::kPicinfo, info); }
int32_t Own_picread(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t* out) {
  return user_w0(ours::kPicread, x, y, w, h, out);
}
int32_t Own_picview(const OwnView* view) { return user_w0(ours::kPicview, view); }
int32_t Own_event(OwnEvent* event, int32_t wait_ms) { return user_w0(ours::kEvent, event, wait_ms); }
int32_t Own_overlaycolour(int32_t k, int32_t rgb) { return user_w0(ours::kOverlaycolour, k, rgb); }
int32_t Own_overlayclear(int32_t x, int32_t y, int32_t w, int32_t h) {
  return user_w0(ours::kOverlayclear, x, y, w, h);
}
int32_t Own_overlaypoly(int32_t k, int32_t n, const double* xy, int32_t closed) {
  return user_w0(ours::kOverlaypoly, k, n, xy, closed);
}
int32_t Own_overlayrect(int32_t k, int32_t x, int32_t y, int32_t w, int32_t h) {
  return user_w0(ours::kOverlayrect, k, x, y, w, h);
}
int32_t Own_transcript(const char* line) { return user_w0(ours::kTranscript, line); }

}  // extern "C"
