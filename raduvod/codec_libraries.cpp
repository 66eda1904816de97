// Loading the JPEG and TIFF libraries when a picture first needs them (or, in a build that links them,
// taking the functions it was linked with).
#include "raduvod/codec_libraries.h"

#if RADUVOD_CODECS_DLOPEN
#include <dlfcn.h>
#endif

namespace raduvod {
namespace {

// What one load came to: the functions, or why there are none.
template <typename Functions>
struct Loaded {
  Functions functions;
  bool ok = false;
  std::string error;
};

#if RADUVOD_CODECS_DLOPEN
// Opens `file`; nullptr with the sentence that says why in *error.
void* open_library(const char* format, const char* file, const char* package, std::string* error) {
  void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* why = dlerror();
    *error = std::string("cannot be read: the ") + format + " library " + file + " could not be loaded (" +
             (why != nullptr ? why : "no reason given") + "); install the Debian package " + package;
  }
  return library;
}

void* symbol(void* library, const char* format, const char* file, const char* name, std::string* error) {
  void* address = dlsym(library, name);
  if (address == nullptr && error->empty()) {
    *error = std::string("cannot be read: the ") + format + " library " + file + " has no " + name;
  }
  return address;
}

#define RADUVOD_CODEC_RESOLVE(name) \
  loaded.functions.name = reinterpret_cast<decltype(&::name)>(symbol(library, kFormat, kFile, #name, &loaded.error));

Loaded<JpegLibrary> load_jpeg() {
  static constexpr const char* kFormat = "JPEG";
  static constexpr const char* kFile = RADUVOD_JPEG_LIBRARY;
  Loaded<JpegLibrary> loaded;
  void* library = open_library(kFormat, kFile, "libjpeg62-turbo", &loaded.error);
  if (library == nullptr) return loaded;
  RADUVOD_JPEG_FUNCTIONS(RADUVOD_CODEC_RESOLVE)
  loaded.ok = loaded.error.empty();  // the library stays loaded for the rest of the process
  return loaded;
}

Loaded<TiffLibrary> load_tiff() {
  static constexpr const char* kFormat = "TIFF";
  static constexpr const char* kFile = RADUVOD_TIFF_LIBRARY;
  Loaded<TiffLibrary> loaded;
  void* library = open_library(kFormat, kFile, "libtiff6", &loaded.error);
  if (library == nullptr) return loaded;
  RADUVOD_TIFF_FUNCTIONS(RADUVOD_CODEC_RESOLVE)
  loaded.ok = loaded.error.empty();
  return loaded;
}
#undef RADUVOD_CODEC_RESOLVE
#else
#define RADUVOD_CODEC_LINKED(name) loaded.functions.name = &::name;
Loaded<JpegLibrary> load_jpeg() {
  Loaded<JpegLibrary> loaded;
  RADUVOD_JPEG_FUNCTIONS(RADUVOD_CODEC_LINKED)
  loaded.ok = true;
  return loaded;
}

Loaded<TiffLibrary> load_tiff() {
  Loaded<TiffLibrary> loaded;
  RADUVOD_TIFF_FUNCTIONS(RADUVOD_CODEC_LINKED)
  loaded.ok = true;
  return loaded;
}
#undef RADUVOD_CODEC_LINKED
#endif

template <typename Functions>
const Functions* functions_of(const Loaded<Functions>& loaded, std::string* error) {
  if (!loaded.ok) {
    *error = loaded.error;
    return nullptr;
  }
  return &loaded.functions;
}

}  // namespace

// A library that cannot be loaded now will not be later in the same process: the first answer is kept.
const JpegLibrary* jpeg_library(std::string* error) {
  static const Loaded<JpegLibrary> loaded = load_jpeg();
  return functions_of(loaded, error);
}

const TiffLibrary* tiff_library(std::string* error) {
  static const Loaded<TiffLibrary> loaded = load_tiff();
  return functions_of(loaded, error);
}

}  // namespace raduvod
