// What the picture decoders share: the bytes they read, as a stream from a file or from memory, and the
// sink their rows go to as luminance, a row or a few whole rows at a time. A decoder never holds its whole
// picture: what is kept (a picture at full size, or one fitted into an image memory) is the sink's
// business.
#ifndef RADUVOD_PICTURE_ROWS_H
#define RADUVOD_PICTURE_ROWS_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace raduvod {

// The most source pixels a picture may have: beyond it decoding would take minutes.
inline constexpr std::uint64_t kMaxPicturePixels = std::uint64_t{1} << 28;

// The most that a decoder may set aside for a picture before its first row, where the file's header alone
// decides how much that is (a JPEG's coefficients, a TIFF's strips or tiles): a file of a few bytes could
// otherwise ask for gigabytes. The readers' own comments say what real photographs need of it.
inline constexpr std::uint64_t kMostBufferBytes = std::uint64_t{256} << 20;

// A file read front to back through a buffer of its own, or bytes in memory. A file may also be read
// out of order where the host can seek in it (a regular file).
class ByteSource {
 public:
  // Reads the open file (through the host's routines) and closes it at the end; at most max_bytes of it.
  ByteSource(std::FILE* file, std::uint64_t max_bytes);
  explicit ByteSource(std::string_view bytes);
  ~ByteSource();
  ByteSource(const ByteSource&) = delete;
  ByteSource& operator=(const ByteSource&) = delete;

  // Up to size bytes into out; fewer only at the end of the bytes (or of the bound).
  std::size_t read(void* out, std::size_t size);
  // The next bytes where they lie (those the file's buffer holds, or all the rest of memory), taken at
  // once: they stay there until the source is next used. Empty at the end.
  std::string_view take();
  // The next bytes without taking them (up to kPeek of them; fewer at the end).
  static constexpr std::size_t kPeek = 16;
  std::string_view peek();
  // Where the next read starts, and a jump elsewhere (false when the source cannot seek there).
  std::uint64_t position() const { return position_; }
  bool seek(std::uint64_t offset);
  // The whole size when known (a regular file, or memory).
  std::optional<std::uint64_t> size() const { return size_; }
  // The bound was passed: more bytes followed than the source may read.
  bool over_bound() const { return over_bound_; }

 private:
  std::size_t fill();
  std::FILE* file_ = nullptr;
  std::string_view memory_;
  std::uint64_t max_bytes_ = UINT64_MAX;
  std::uint64_t position_ = 0;       // of the next byte handed out
  std::optional<std::uint64_t> size_;
  bool over_bound_ = false;
  bool ended_ = false;
  // Bytes read from the file and not yet handed out: buffer_[at_, end_).
  static constexpr std::size_t kBuffer = 64 * 1024;
  unsigned char* buffer_ = nullptr;
  std::size_t at_ = 0, end_ = 0;
};

class RowSink {
 public:
  virtual ~RowSink() = default;
  // A decoder that can make its picture smaller at no cost (a JPEG by its DCT scaling) asks, before
  // begin, by how much of 1, 2, 4 or 8 the sink takes it smaller; begin then gives the smaller size, each
  // side the file's divided by the factor, rounded up.
  virtual int reduction(std::uint32_t /*width*/, std::uint32_t /*height*/) { return 1; }
  // Before any row: the picture's size, its file's depth (8 when its samples have at most 8 bits, 16
  // otherwise), and whether its rows come whole, once each, top to bottom (all but an interlaced
  // picture's). false stops the decoder, with the reason in *error.
  virtual bool begin(std::uint32_t width, std::uint32_t height, int bits, bool rows_in_order, std::string* error) = 0;
  // Pixels x = first, first + step, ... (count of them) of row y, as 16-bit luminance (0..65535; an 8-bit
  // level v arrives as 257 v). Rows come in any order (an interlaced picture sends them pass by pass),
  // each pixel once.
  virtual void row(std::uint32_t y, const std::uint16_t* levels, std::uint32_t first, std::uint32_t step,
                   std::uint32_t count) = 0;
  // The same for 8-bit levels (level v here is 257 v in row()): a gray picture of 8 bits sends these.
  virtual void row8(std::uint32_t y, const std::uint8_t* levels, std::uint32_t first, std::uint32_t step,
                    std::uint32_t count) = 0;
  // Whole rows y, y + 1, ... (rows of them, of width pixels) of 8-bit levels, each `stride` levels after the
  // one before: row8 of each, unless the sink takes them better together.
  virtual void rows8(std::uint32_t y, const std::uint8_t* levels, std::size_t stride, std::uint32_t rows,
                     std::uint32_t width) {
    for (std::uint32_t k = 0; k < rows; ++k) row8(y + k, levels + k * stride, 0, 1, width);
  }
};

// Luminance of stored values, as 16-bit levels: 0.299, 0.587 and 0.114 in units of 1/65536, summing to
// 65536 so that gray stays gray, and alpha laid over black.
inline constexpr std::uint32_t kRedWeight = 19595, kGreenWeight = 38470, kBlueWeight = 7471;
inline std::uint32_t luminance16(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return (kRedWeight * r + kGreenWeight * g + kBlueWeight * b + 32768) >> 16;
}
// luminance16 of 8-bit samples widened to 16 bits (v to 257 v), from a table of each weight times each
// widened sample, the rounding half in the red ones: three look-ups and two additions, no products. The
// sum stays below 2^32, since the weights add up to 65536.
struct LuminanceTerms {
  std::uint32_t red[256], green[256], blue[256];
};
inline constexpr LuminanceTerms kLuminanceTerms = [] {
  LuminanceTerms t{};
  for (std::uint32_t v = 0; v < 256; ++v) {
    t.red[v] = kRedWeight * 257 * v + 32768;
    t.green[v] = kGreenWeight * 257 * v;
    t.blue[v] = kBlueWeight * 257 * v;
  }
  return t;
}();
inline std::uint32_t luminance8(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return (kLuminanceTerms.red[r] + kLuminanceTerms.green[g] + kLuminanceTerms.blue[b]) >> 16;
}
inline std::uint32_t over_black16(std::uint32_t level, std::uint32_t alpha) {
  return alpha == 65535 ? level : (level * alpha + 32767) / 65535;
}
// A 16-bit level as 8 bits, rounded to nearest.
inline std::uint8_t level8(std::uint32_t level16) {
  return static_cast<std::uint8_t>((level16 * 255 + 32767) / 65535);
}

// Decodes a PNG, JPEG or TIFF picture into the sink; false with what is wrong in *error ("is not a PNG,
// JPEG or TIFF file", "is cut short", "is damaged: ...", "is too large: ...").
bool decode_picture(ByteSource& source, RowSink& sink, std::string* error);

// The decoders of each format, for a source whose first bytes are that format's signature.
bool decode_png(ByteSource& source, RowSink& sink, std::string* error);
bool decode_jpeg(ByteSource& source, RowSink& sink, std::string* error);
bool decode_tiff(ByteSource& source, RowSink& sink, std::string* error);

// The message for a picture of more than kMaxPicturePixels.
std::string too_large_message(std::uint64_t width, std::uint64_t height);
// A size in whole MiB, rounded up, as the messages give it.
std::string mebibytes(double bytes);

}  // namespace raduvod

#endif
