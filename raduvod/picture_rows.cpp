// The byte stream under the picture decoders, and the choice of decoder from a file's first bytes.
#include "raduvod/picture_rows.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>

#include "raduvod/host.h"

namespace raduvod {

ByteSource::ByteSource(std::FILE* file, std::uint64_t max_bytes) : file_(file), max_bytes_(max_bytes) {
  struct stat info {};
  const int fd = ::fileno(file);
  if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    size_ = static_cast<std::uint64_t>(info.st_size);
  }
  buffer_ = new unsigned char[kBuffer];
}

ByteSource::ByteSource(std::string_view bytes) : memory_(bytes), size_(bytes.size()) {}

ByteSource::~ByteSource() {
  if (file_ != nullptr) host_fclose(file_);
  delete[] buffer_;
}

// Moves what is left in the buffer to its front and reads more after it; answers how many bytes it holds.
std::size_t ByteSource::fill() {
  if (at_ > 0) {
    std::memmove(buffer_, buffer_ + at_, end_ - at_);
    end_ -= at_;
    at_ = 0;
  }
  if (ended_ || end_ == kBuffer) return end_;
  auto* fread_fn = host().fread_fn ? host().fread_fn : &std::fread;
  const std::uint64_t taken = position_ + end_;  // bytes read from the file so far
  std::size_t want = kBuffer - end_;
  // One byte beyond the bound is read, to know whether the file goes on past it.
  if (max_bytes_ != UINT64_MAX && taken + want > max_bytes_ + 1) {
    want = static_cast<std::size_t>(max_bytes_ + 1 - taken);
  }
  const std::size_t got = want == 0 ? 0 : fread_fn(buffer_ + end_, 1, want, file_);
  if (got < want) ended_ = true;
  end_ += got;
  if (max_bytes_ != UINT64_MAX && position_ + end_ > max_bytes_) {
    over_bound_ = true;
    ended_ = true;
    end_ = static_cast<std::size_t>(max_bytes_ - position_);
  }
  return end_;
}

std::size_t ByteSource::read(void* out, std::size_t size) {
  auto* to = static_cast<unsigned char*>(out);
  if (file_ == nullptr) {
    const std::size_t rest = position_ < memory_.size() ? memory_.size() - position_ : 0;
    const std::size_t n = size < rest ? size : rest;
    std::memcpy(to, memory_.data() + position_, n);
    position_ += n;
    return n;
  }
  std::size_t done = 0;
  while (done < size) {
    if (at_ == end_ && fill() == 0) break;
    const std::size_t n = std::min(size - done, end_ - at_);
    std::memcpy(to + done, buffer_ + at_, n);
    at_ += n;
    done += n;
    position_ += n;
  }
  return done;
}

std::string_view ByteSource::take() {
  if (file_ == nullptr) {
    const std::size_t rest = position_ < memory_.size() ? memory_.size() - position_ : 0;
    const std::string_view bytes = memory_.substr(position_, rest);
    position_ += rest;
    return bytes;
  }
  if (at_ == end_ && fill() == 0) return {};
  const std::string_view bytes(reinterpret_cast<const char*>(buffer_ + at_), end_ - at_);
  position_ += end_ - at_;
  at_ = end_;
  return bytes;
}

std::string_view ByteSource::peek() {
  if (file_ == nullptr) {
    const std::size_t rest = position_ < memory_.size() ? memory_.size() - position_ : 0;
    return memory_.substr(position_, rest < kPeek ? rest : kPeek);
  }
  if (end_ - at_ < kPeek) fill();
  const std::size_t n = end_ - at_ < kPeek ? end_ - at_ : kPeek;
  return std::string_view(reinterpret_cast<const char*>(buffer_ + at_), n);
}

bool ByteSource::seek(std::uint64_t offset) {
  if (file_ == nullptr) {
    if (offset > memory_.size()) return false;
    position_ = offset;
    return true;
  }
  // Within what the buffer holds, the buffer moves; elsewhere the file is asked.
  const std::uint64_t buffered_from = position_ - at_;
  if (offset >= buffered_from && offset <= position_ + (end_ - at_)) {
    at_ = static_cast<std::size_t>(offset - buffered_from);
    position_ = offset;
    return true;
  }
  if (!size_ || offset > *size_ || offset > max_bytes_) return false;
  auto* fseek_fn = host().fseek_fn ? host().fseek_fn : &std::fseek;
  if (offset > static_cast<std::uint64_t>(LONG_MAX) || fseek_fn(file_, static_cast<long>(offset), SEEK_SET) != 0) {
    return false;
  }
  position_ = offset;
  at_ = end_ = 0;
  ended_ = false;
  over_bound_ = false;
  return true;
}

std::string mebibytes(double bytes) {
  return std::to_string(static_cast<std::uint64_t>(std::ceil(bytes / (1 << 20))));
}

std::string too_large_message(std::uint64_t width, std::uint64_t height) {
  return "is too large: " + std::to_string(width) + "x" + std::to_string(height) + " pixels, more than " +
         std::to_string(kMaxPicturePixels);
}

namespace {

bool decode_by_signature(ByteSource& source, RowSink& sink, std::string* error) {
  const std::string_view head = source.peek();
  auto starts = [head](std::string_view signature) { return head.substr(0, signature.size()) == signature; };
  if (starts(std::string_view("\x89PNG\r\n\x1a\n", 8))) return decode_png(source, sink, error);
  if (starts("\xFF\xD8\xFF")) return decode_jpeg(source, sink, error);
  // Classic TIFF and BigTIFF, in either byte order.
  if (starts(std::string_view("II*\0", 4)) || starts(std::string_view("MM\0*", 4)) ||
      starts(std::string_view("II+\0", 4)) || starts(std::string_view("MM\0+", 4))) {
    return decode_tiff(source, sink, error);
  }
#ifdef __EMSCRIPTEN__
  *error = "is not a PNG or JPEG file";  // the page's build reads those two
#else
  *error = "is not a PNG, JPEG or TIFF file";
#endif
  return false;
}

}  // namespace

bool decode_picture(ByteSource& source, RowSink& sink, std::string* error) {
  // A decoder's row buffers are as wide as the picture, which may be 2^28 pixels wide; the memory for them
  // may not be there. (No decoder lets an exception pass through a C library's frames: the allocations
  // made inside their callbacks do not throw.)
  try {
    return decode_by_signature(source, sink, error);
  } catch (const std::bad_alloc&) {
    *error = "cannot be read: there is not the memory for its rows";
    return false;
  }
}

}  // namespace raduvod
