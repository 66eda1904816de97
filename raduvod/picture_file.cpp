// A picture file at its own resolution: the decoder's rows of luminance kept whole, at the file's depth.
#include "raduvod/picture_file.h"

#include <cerrno>
#include <cstring>
#include <new>

#include "raduvod/host.h"
#include "raduvod/picture_rows.h"

namespace raduvod {
namespace {

// Receives a decoder's rows and keeps them in a FullPicture, which read_full_picture returns only
// when decode_picture succeeds. It leaves reduction() at the inherited 1, so a JPEG is decoded at
// full size, and the inherited rows8() hands each row of a block to row8(). begin() must come
// before any row, since it sizes the one sample vector that store() then writes into without
// checking bounds.
class FullSink : public RowSink {
 public:
  explicit FullSink(FullPicture* picture) : picture_(picture) {}

  bool begin(std::uint32_t width, std::uint32_t height, int bits, bool, std::string* error) override {
    picture_->width = width;
    picture_->height = height;
    picture_->bits = bits;
    // Widened before multiplying: in 32 bits, 65536 x 65536 would wrap to 0.
    const std::size_t pixels = std::size_t{width} * height;
    // Called from inside a decoder written in C: nothing may be thrown through it.
    try {
      if (bits == 8) {
        picture_->samples8.assign(pixels, 0);
      } else {
        picture_->samples16.assign(pixels, 0);
      }
    } catch (const std::bad_alloc&) {
      *error = "cannot be read: no memory for its " + std::to_string(pixels) + " pixels";
      return false;
    }
    return true;
  }

  void row(std::uint32_t y, const std::uint16_t* levels, std::uint32_t first, std::uint32_t step,
           std::uint32_t count) override {
    store(y, levels, first, step, count);
  }

  void row8(std::uint32_t y, const std::uint8_t* levels, std::uint32_t first, std::uint32_t step,
            std::uint32_t count) override {
    store(y, levels, first, step, count);
  }

 private:
  // Widening by 257 and narrowing with level8 are exact inverses for 8-bit levels: 200 becomes
  // 51400, and (51400 * 255 + 32767) / 65535 gives 200 again.
  static std::uint8_t as8(std::uint16_t level) { return level8(level); }
  static std::uint8_t as8(std::uint8_t level) { return level; }
  static std::uint16_t as16(std::uint16_t level) { return level; }
  static std::uint16_t as16(std::uint8_t level) { return static_cast<std::uint16_t>(level * 257); }

  // Pixels x = first, first + step, ... of row y, at the picture's depth.
  template <typename Level>
  void store(std::uint32_t y, const Level* levels, std::uint32_t first, std::uint32_t step, std::uint32_t count) {
    // With width 10, y = 2, first = 3 and step = 4, the samples go to indexes 23, 27 and so on.
    const std::size_t at = std::size_t{y} * picture_->width + first;
    if (picture_->bits == 8) {
      std::uint8_t* out = picture_->samples8.data() + at;
      if (step == 1) {
        for (std::uint32_t k = 0; k < count; ++k) out[k] = as8(levels[k]);
      } else {
        for (std::uint32_t k = 0; k < count; ++k) out[std::size_t{k} * step] = as8(levels[k]);
      }
    } else {
      std::uint16_t* out = picture_->samples16.data() + at;
      for (std::uint32_t k = 0; k < count; ++k) out[std::size_t{k} * step] = as16(levels[k]);
    }
  }

  // Not owned; it must outlive the sink.
  FullPicture* picture_;
};

}  // namespace

std::optional<FullPicture> read_full_picture(const std::string& path, std::string* error) {
  // Cleared so that an older error is not reported as the reason the open failed.
  errno = 0;
  std::FILE* file = host_fopen(path, "rb");
  if (file == nullptr) {
    *error = std::string("cannot be opened: ") + (errno != 0 ? std::strerror(errno) : "no such file");
    return std::nullopt;
  }
  // The source closes the file in its destructor, on every return below; UINT64_MAX means no bound
  // on the bytes read.
  ByteSource source(file, UINT64_MAX);
  FullPicture picture;
  FullSink sink(&picture);
  if (!decode_picture(source, sink, error)) return std::nullopt;
  return picture;
}

}  // namespace raduvod
