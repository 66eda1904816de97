// The host routines that start-up registers with DLL_Initialize2, and the device's use of them: its
// environment, its files and its fatal exit all go through the program's own runtime. A routine that was
// not registered falls back to the device's C library.
#ifndef RADUVOD_HOST_H
#define RADUVOD_HOST_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace raduvod {

struct HostRoutines {
  void* (*malloc_fn)(std::size_t) = nullptr;
  void* (*realloc_fn)(void*, std::size_t) = nullptr;
  void (*free_fn)(void*) = nullptr;
  std::FILE* (*fopen_fn)(const char*, const char*) = nullptr;
  int (*fclose_fn)(std::FILE*) = nullptr;
  char* (*getenv_fn)(const char*) = nullptr;
  void (*exit_fn)(int) = nullptr;
  std::size_t (*fwrite_fn)(const void*, std::size_t, std::size_t, std::FILE*) = nullptr;
  std::size_t (*fread_fn)(void*, std::size_t, std::size_t, std::FILE*) = nullptr;
  int (*fseek_fn)(std::FILE*, long, int) = nullptr;
  long (*ftell_fn)(std::FILE*) = nullptr;
};

// The routines as registered so far; both registrations of DLL_Initialize2 land here.
HostRoutines& host();

// The environment variable through the registered getenv; nullopt when it is not set.
std::optional<std::string> host_getenv(const char* name);

// Reads a whole file; nullopt (and a reason in *error) when it cannot be opened or read, or when it holds
// more than max_bytes (then *too_large is set, and no more than one block beyond the bound was read).
// The bytes are copied, never mapped: a file cut short after it was read costs its reader nothing.
std::optional<std::string> host_read_file(const std::string& path, std::string* error,
                                          std::size_t max_bytes = SIZE_MAX, bool* too_large = nullptr);
// Reads a whole file a piece at a time through a buffer of its own, handing each piece in order to take;
// false (and a reason in *error) when it cannot be opened, or when it holds more than max_bytes (then
// *too_large is set; a regular file that large is refused from its size, unread). Nothing of the file is
// kept, so a file cut short while it is read only ends sooner.
bool host_read_pieces(const std::string& path, std::string* error, std::size_t max_bytes, bool* too_large,
                      const std::function<void(std::string_view)>& take);
// Writes (mode "wb") or appends ("ab") bytes to a file; false with a reason in *error.
bool host_write_file(const std::string& path, std::string_view bytes, const char* mode, std::string* error);
// Writes bytes as the whole of a file like host_write_file(..., "wb"), but a plain file that is already
// there is written over and then cut to the bytes' length instead of being emptied first: emptying hands
// its blocks back to the file system (which may wait for the disk to discard them) only to take new ones
// a moment later; a file that was not longer than the bytes is not cut at all. A write that fails partway
// leaves the new bytes over the old file's tail.
bool host_write_over_file(const std::string& path, std::string_view bytes, std::string* error);

// Opens, writes to and closes a file through the host, for the transcript that stays open all session.
std::FILE* host_fopen(const std::string& path, const char* mode);
bool host_fwrite(std::FILE* file, std::string_view bytes);
void host_fclose(std::FILE* file);

// Says what went wrong on standard error and ends the process through the registered exit.
[[noreturn]] void fatal(const std::string& message, int status = 1);
// The same exit without a message, after the caller has said what it had to say.
[[noreturn]] void host_exit(int status);

}  // namespace raduvod

#endif
