// Captures: a composed frame encoded as a PNG through libpng, in memory, so that the caller writes it
// through the host's files. A frame of at most 256 colours (every frame without an image beneath) is an
// indexed PNG of 1, 2, 4 or 8 bits a pixel; any other is 8-bit RGB. Both decode to the frame's colours.
// A display without an image beneath is taken from its planes, never composed whole.
#ifndef RADUVOD_PNG_CAPTURE_H
#define RADUVOD_PNG_CAPTURE_H

#include <cstdint>
#include <memory>
#include <string>

#include "raduvod/core/display.h"

namespace raduvod {

// The rows a band at a time, for an encoder that does not need the whole picture at once.
inline constexpr int kCaptureBand = 16;
class RowSource {
 public:
  // Rows first .. first + count - 1 of the picture (count at most kCaptureBand), kDisplayWidth words
  // each, row by row; they stay valid until the next call. The encoder goes over the picture twice.
  virtual const uint32_t* rows(int first, int count) = 0;

 protected:
  ~RowSource() = default;
};

// The PNG bytes of the picture; false with a reason in *error.
bool encode_png(RowSource& source, std::string* png, std::string* error);

// The rows of a whole composed frame.
class FrameRows final : public RowSource {
 public:
  explicit FrameRows(const Frame& frame) : frame_(frame) {}
  const uint32_t* rows(int first, int) override {
    return frame_.data() + static_cast<std::size_t>(first) * kDisplayWidth;
  }

 private:
  const Frame& frame_;
};

inline bool encode_png(const Frame& frame, std::string* png, std::string* error) {
  FrameRows rows(frame);
  return encode_png(rows, png, error);
}

// The rows of a display composed over a ground (as Display::compose takes it) a band at a time, into one
// band's buffer instead of a whole frame, whose pages would otherwise be touched for the first time here.
class ComposedRows final : public RowSource {
 public:
  ComposedRows(const Display& display, const uint8_t* ground) : display_(display), ground_(ground) {}
  const uint32_t* rows(int first, int count) override {
    display_.compose_rows(band_.get(), first, count, ground_);
    return band_.get();
  }

 private:
  const Display& display_;
  const uint8_t* ground_;
  // Left uninitialised (new without braces): every band is composed before it is read.
  std::unique_ptr<uint32_t[]> band_{new uint32_t[std::size_t{kCaptureBand} * kDisplayWidth]};
};

// The picture the display shows over a ground (null: black), as compose() makes it.
bool encode_png(const Display& display, const uint8_t* ground, std::string* png, std::string* error);

}  // namespace raduvod

#endif
