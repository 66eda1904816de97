// JPEG decoding into rows of luminance with libjpeg. The decoder's own gray output is the picture's
// luminance: a colour JPEG stores Y = 0.299 R + 0.587 G + 0.114 B as its first component, so asking for
// gray decodes only that component's samples and skips the colour conversion (an RGB JPEG is converted
// with the same weights; CMYK is turned into RGB here first). Rows are read from the stream a few at a
// time, and handed on together.
//
// libjpeg reports errors through error_exit, which must not return: it longjmps to the jump point of a
// small function that holds nothing with a destructor.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "raduvod/codec_libraries.h"
#include "raduvod/picture_rows.h"

// After jpeglib.h (from codec_libraries.h), whose configuration says which codes there are.
#include <jerror.h>

namespace raduvod {
namespace {

// A progressive file may hold any number of scans, each a pass over the whole picture; a real one has
// about ten.
constexpr int kMostScans = 1000;

// Rows read from libjpeg before they go to the sink: 32 KB for a 4000-pixel-wide picture.
constexpr std::uint32_t kBlockRows = 8;

// A file of several scans (progressive, or a scan for each component) is decoded through a buffer of all
// its coefficients, 128 bytes for each 8 x 8 block of each component, which libjpeg allocates and clears
// whole before the first row, so it is held to kMostBufferBytes. A 24-megapixel colour photograph with its
// colour at full resolution needs 138 MiB of it (half as much with the usual half-resolution colour).

struct Decoder {
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  jpeg_source_mgr source;
  jpeg_progress_mgr progress;
  std::jmp_buf jump;
  const JpegLibrary* lib;
  ByteSource* bytes;
  bool ran_out;       // the bytes ended before the picture did
  bool damaged;       // the entropy-coded data is corrupt (libjpeg goes on with what it can)
  bool too_many_scans;
  char message[JMSG_LENGTH_MAX];
};

Decoder* decoder_of(j_common_ptr info) { return reinterpret_cast<Decoder*>(info); }
Decoder* decoder_of(j_decompress_ptr info) { return reinterpret_cast<Decoder*>(info); }

void on_error(j_common_ptr info) {
  Decoder* d = decoder_of(info);
  info->err->format_message(info, d->message);
  std::longjmp(d->jump, 1);
}

void on_message(j_common_ptr info, int level) {
  if (level >= 0) return;  // trace messages
  Decoder* d = decoder_of(info);
  const int code = info->err->msg_code;
  if (code == JWRN_JPEG_EOF) {
    d->ran_out = true;
    return;
  }
  // Warnings that the coded data is corrupt: what is decoded past them is not the picture. Others (an
  // unknown JFIF revision, an odd ICC marker, stray bytes between markers) leave the samples whole.
  switch (code) {
    case JWRN_ARITH_BAD_CODE:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
      if (!d->damaged) info->err->format_message(info, d->message);
      d->damaged = true;
      break;
    default:
      break;
  }
}

void on_progress(j_common_ptr info) {
  Decoder* d = decoder_of(info);
  if (d->info.input_scan_number > kMostScans) {
    d->too_many_scans = true;
    std::snprintf(d->message, sizeof d->message, "more than %d scans", kMostScans);
    std::longjmp(d->jump, 1);
  }
}

void init_source(j_decompress_ptr) {}

// libjpeg reads the source's own buffer (or the bytes in memory) in place.
boolean fill_input_buffer(j_decompress_ptr info) {
  static const JOCTET kEnd[] = {0xFF, JPEG_EOI};
  Decoder* d = decoder_of(info);
  const std::string_view bytes = d->bytes->take();
  if (bytes.empty()) {
    // The end came early: an end-of-image marker lets libjpeg finish (with a warning, which says so).
    d->ran_out = true;
    d->source.next_input_byte = kEnd;
    d->source.bytes_in_buffer = sizeof kEnd;
  } else {
    d->source.next_input_byte = reinterpret_cast<const JOCTET*>(bytes.data());
    d->source.bytes_in_buffer = bytes.size();
  }
  return TRUE;
}

void skip_input_data(j_decompress_ptr info, long count) {
  Decoder* d = decoder_of(info);
  if (count <= 0) return;
  auto left = static_cast<std::size_t>(count);
  while (left > d->source.bytes_in_buffer) {
    left -= d->source.bytes_in_buffer;
    d->source.bytes_in_buffer = 0;
    fill_input_buffer(info);
    if (d->ran_out) return;
  }
  d->source.next_input_byte += left;
  d->source.bytes_in_buffer -= left;
}

void term_source(j_decompress_ptr) {}

struct Header {
  std::uint32_t width, height;      // the file's
  J_COLOR_SPACE space;              // what the file holds
  std::uint64_t coefficient_bytes;  // of the buffer that decoding needs before its first row; 0 for none
};

// The buffer of a file of several scans: each component's blocks, rounded up to whole MCUs as libjpeg
// rounds them.
std::uint64_t coefficient_bytes(const jpeg_decompress_struct& info) {
  std::uint64_t bytes = 0;
  for (int c = 0; c < info.num_components; ++c) {
    const jpeg_component_info& component = info.comp_info[c];
    auto round_up = [](std::uint64_t blocks, int factor) { return (blocks + factor - 1) / factor * factor; };
    bytes += round_up(component.width_in_blocks, component.h_samp_factor) *
             round_up(component.height_in_blocks, component.v_samp_factor) * sizeof(JBLOCK);
  }
  return bytes;
}

bool read_header(Decoder* d, Header* header) {
  if (setjmp(d->jump)) return false;
  d->lib->jpeg_read_header(&d->info, TRUE);
  header->width = d->info.image_width;
  header->height = d->info.image_height;
  header->space = d->info.jpeg_color_space;
  header->coefficient_bytes = d->lib->jpeg_has_multiple_scans(&d->info) ? coefficient_bytes(d->info) : 0;
  return true;
}

std::string too_many_coefficients_message(const Header& header) {
  return "is too large: " + std::to_string(header.width) + "x" + std::to_string(header.height) +
         " pixels in several scans, which need " + mebibytes(static_cast<double>(header.coefficient_bytes)) +
         " MiB of coefficients to be decoded, more than " + mebibytes(kMostBufferBytes) + " MiB";
}

bool start(Decoder* d, int reduction, bool cmyk) {
  if (setjmp(d->jump)) return false;
  d->info.out_color_space = cmyk ? JCS_CMYK : JCS_GRAYSCALE;
  d->info.scale_num = 1;
  d->info.scale_denom = static_cast<unsigned>(reduction);
  d->lib->jpeg_start_decompress(&d->info);
  return true;
}

// At most `most` rows into rows[0], rows[1], ...; *got says how many came.
bool read_rows(Decoder* d, JSAMPARRAY rows, JDIMENSION most, JDIMENSION* got) {
  if (setjmp(d->jump)) return false;
  *got = d->lib->jpeg_read_scanlines(&d->info, rows, most);
  return true;
}

// Inverted CMYK (as Adobe's files store it, and as libjpeg hands it out) to luminance: each of R, G and B
// is the ink's complement times the black's.
void cmyk_luminance(const JSAMPLE* row, std::uint32_t count, std::uint16_t* out) {
  for (std::uint32_t i = 0; i < count; ++i) {
    const JSAMPLE* p = row + std::size_t{i} * 4;
    const std::uint32_t k = p[3];
    auto channel = [k](std::uint32_t c) { return (c * k * 257 + 127) / 255; };
    out[i] = static_cast<std::uint16_t>(luminance16(channel(p[0]), channel(p[1]), channel(p[2])));
  }
}

}  // namespace

bool decode_jpeg(ByteSource& source, RowSink& sink, std::string* error) {
  Decoder d{};
  d.lib = jpeg_library(error);
  if (d.lib == nullptr) return false;
  d.info.err = d.lib->jpeg_std_error(&d.errors);
  d.errors.error_exit = on_error;
  d.errors.emit_message = on_message;
  d.bytes = &source;
  if (setjmp(d.jump)) {
    *error = std::string("cannot be read: ") + d.message;
    return false;
  }
  d.lib->jpeg_CreateDecompress(&d.info, JPEG_LIB_VERSION, sizeof d.info);
  d.source.init_source = init_source;
  d.source.fill_input_buffer = fill_input_buffer;
  d.source.skip_input_data = skip_input_data;
  d.source.resync_to_restart = d.lib->jpeg_resync_to_restart;
  d.source.term_source = term_source;
  d.info.src = &d.source;
  d.progress.progress_monitor = on_progress;
  d.info.progress = &d.progress;

  bool ok = false;
  auto failed = [&]() {
    if (d.ran_out) {
      *error = "is cut short";
    } else {
      *error = std::string("is damaged: ") + d.message;
    }
  };
  Header header{};
  if (!read_header(&d, &header)) {
    failed();
  } else if (std::uint64_t{header.width} * header.height > kMaxPicturePixels) {
    *error = too_large_message(header.width, header.height);
  } else if (header.coefficient_bytes > kMostBufferBytes) {
    *error = too_many_coefficients_message(header);
  } else {
    const bool cmyk = header.space == JCS_CMYK || header.space == JCS_YCCK;
    int reduction = sink.reduction(header.width, header.height);
    if (reduction != 1 && reduction != 2 && reduction != 4 && reduction != 8) reduction = 1;
    if (!start(&d, reduction, cmyk)) {
      failed();
    } else if (sink.begin(d.info.output_width, d.info.output_height, 8, true, error)) {
      const std::uint32_t width = d.info.output_width, height = d.info.output_height;
      // Gray rows go to the sink a block at a time (libjpeg gives one or two at each call), which lets it
      // take the rows of a block together.
      const std::uint32_t block = cmyk ? 1 : kBlockRows;
      const std::size_t stride = std::size_t{width} * static_cast<std::size_t>(d.info.output_components);
      std::vector<JSAMPLE> rows(stride * block);
      std::vector<JSAMPROW> starts(block);
      for (std::uint32_t k = 0; k < block; ++k) starts[k] = rows.data() + k * stride;
      std::vector<std::uint16_t> levels(cmyk ? width : 0);
      ok = true;
      for (std::uint32_t y = 0; ok && y < height;) {
        const std::uint32_t wanted = std::min(block, height - y);
        std::uint32_t n = 0;
        while (ok && n < wanted) {
          JDIMENSION got = 0;
          ok = read_rows(&d, starts.data() + n, wanted - n, &got) && got > 0 && !d.ran_out && !d.damaged;
          n += got;
        }
        if (!ok) break;
        if (cmyk) {
          cmyk_luminance(rows.data(), width, levels.data());
          sink.row(y, levels.data(), 0, 1, width);
        } else {
          sink.rows8(y, rows.data(), stride, n, width);
        }
        y += n;
      }
      if (!ok) failed();
    }
  }
  d.lib->jpeg_destroy_decompress(&d.info);
  return ok;
}

}  // namespace raduvod
