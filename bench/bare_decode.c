/* The peer of the picture benchmarks: a picture decoded by its library as plainly as it is used, a PNG by
 * libpng (every row as the file stores it, into one row buffer), a JPEG by libjpeg-turbo to gray. As a
 * program (bench/picture_session.sh) it decodes the picture that RADUVOD_IMAGE names and exits 0 when it
 * decoded; bench/image_bench.cpp calls bare_decode() in its own process. */
#include "bench/bare_decode.h"

#include <png.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <jpeglib.h>

static int decode_png(FILE* file) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
  png_infop info = png_create_info_struct(png);
  png_bytep row = NULL;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, NULL);
    free(row);
    return 1;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  row = malloc(png_get_rowbytes(png, info));
  const png_uint_32 height = png_get_image_height(png, info);
  for (int pass = 0; pass < passes; ++pass)
    for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, row, NULL);
  png_read_end(png, NULL);
  png_destroy_read_struct(&png, &info, NULL);
  free(row);
  return 0;
}

static int decode_jpeg(FILE* file) {
  struct jpeg_decompress_struct info;
  struct jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file);
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_GRAYSCALE;
  jpeg_start_decompress(&info);
  JSAMPROW row = malloc(info.output_width);
  while (info.output_scanline < info.output_height) jpeg_read_scanlines(&info, &row, 1);
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  free(row);
  return 0;
}

int bare_decode(const char* path) {
  FILE* file = fopen(path, "rb");
  if (file == NULL) return 1;
  unsigned char head[3] = {0};
  const size_t got = fread(head, 1, 3, file);
  rewind(file);
  const int status = got == 3 && head[0] == 0xFF && head[1] == 0xD8 ? decode_jpeg(file) : decode_png(file);
  fclose(file);
  return status;
}

#ifndef BARE_DECODE_LIBRARY
int main(void) {
  const char* path = getenv("RADUVOD_IMAGE");
  return path != NULL ? bare_decode(path) : 1;
}
#endif
