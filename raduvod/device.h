// The device: everything that lives between DLL_InitSystem and DLL_FinishSystem. It owns the display
// model, the font, the settings record, work memory, the text outputs and the front end; the dispatcher
// turns numbered functions into calls of its methods.
#ifndef RADUVOD_DEVICE_H
#define RADUVOD_DEVICE_H

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "raduvod/core/console.h"
#include "raduvod/core/display.h"
#include "raduvod/core/font.h"
#include "raduvod/core/image_memory.h"
#include "raduvod/core/memory_text.h"
#include "raduvod/core/picture_store.h"
#include "raduvod/core/prompt_dialog.h"
#include "raduvod/frontends/frontend.h"
#include "raduvod/recorder.h"
#include "raduvod/settings.h"
#include "raduvod/transcript.h"
#include "raduvod/workarea.h"
#include "raduvod/workmem.h"

namespace raduvod {

inline constexpr std::int32_t kSystemVersion = 0x20016;
inline constexpr std::int32_t kMemoryWidth = 512;
inline constexpr std::int32_t kMemoryHeight = 480;
// How long a mouse poll waits for input when nothing is waiting: about one frame.
inline constexpr int kFrameMs = 16;

class Device {
 public:
  // Starts the device from its settings: loads the font and starts the front end. On failure answers
  // null with the reason in *error (the entries make that fatal).
  static std::unique_ptr<Device> start(const Settings& settings, std::string* error);
  // Starts a device around a front end of the caller's (tests); the front end is made from the context
  // the device gives it. No font: text shows replacement boxes.
  using FrontendMaker = std::function<std::unique_ptr<Frontend>(const FrontendContext&)>;
  static std::unique_ptr<Device> start_with(const Settings& settings, std::unique_ptr<Font> font,
                                            const FrontendMaker& make_frontend, std::string* error);
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // Writes the final capture, flushes the text outputs and says what work memory was not given back.
  // Answers 0, or -1 when the final capture could not be written.
  std::int32_t finish();

  bool japanese() const { return settings_.japanese; }
  Display& display() { return display_; }
  WorkArea& work_area() { return work_area_; }
  WorkMemory& work_memory() { return work_memory_; }
  Frontend& frontend() { return *frontend_; }
  ImageMemories& memories() { return memories_; }
  // The input channel that function 216 selected and 212 works on.
  std::int32_t input_channel() const { return input_channel_; }
  void set_input_channel(std::int32_t channel) { input_channel_ = channel; }

  // Drawing and widgets that also go to the transcript.
  std::int32_t text(std::int32_t column, std::int32_t row, const char* sjis);
  std::int32_t button(std::int32_t x, std::int32_t y, const char* label, std::int32_t state);
  // The modal message box: shown in the interface plane until either key is pressed, then put back.
  std::int32_t message_box(std::int32_t x, std::int32_t y, const char* title, const char* message);

  // Text into gray memory `target` with the top left corner of its first cell at (x, y); 0, or -1 when
  // that memory does not exist or the text is null.
  std::int32_t memory_text(std::int32_t target, std::int32_t x, std::int32_t y, const char* sjis,
                           const MemoryTextStyle& style);

  // The system's text output (the terminal) and its open state per target.
  Console& console() { return console_; }

  // Prompt dialogs (device_dialogs.cpp); each answers 0, or -1 for a handle that names no dialog and
  // for a dialog in the wrong state.
  DialogTable& dialogs() { return dialogs_; }
  std::int32_t dialog_release(std::int32_t handle);
  std::int32_t dialog_open(std::int32_t handle);
  std::int32_t dialog_close(std::int32_t handle);
  // Runs an open dialog until Enter (answers 0, the answer written) or Escape (answers 1, an empty text
  // written) into an area of PromptDialog::kAnswerArea bytes.
  std::int32_t dialog_run(std::int32_t handle, char* area);

  // Functions of our own (device_ours.cpp). The picture kept at its own resolution, in the device's own
  // memory: own_picture_load reads a picture file in place of it (the kept one stays when the file
  // cannot be read; false with the file's name and what is wrong in *error).
  PictureStore& picture() { return picture_; }
  bool own_picture_load(const std::string& path, std::string* error);
  // A view of the kept picture into the displayed gray memory; false when there is no picture or that
  // memory, or the view is out of range.
  bool own_picture_view(double zoom, double origin_x, double origin_y);
  // The next input event; when none is waiting, presents the frame if it changed and waits up to
  // wait_ms for one. kNone when none came. The cursor stays where the program puts it.
  InputEvent own_event(std::int32_t wait_ms);
  // A line of the program's own into the transcript; nothing when there is none.
  void own_transcript(const char* utf8);

  // One report of function 1006; presents the frame and waits about a frame when nothing is waiting.
  MouseReport mouse();
  // Where SIGINT or SIGTERM has come: finishes and ends the process (128 + the signal's number). Every
  // loop that waits for input calls it at each poll.
  void stop_if_asked();

  // The composed picture as the user sees it now.
  const Frame& compose();
  bool write_capture(const std::string& path, std::string* error);

 private:
  explicit Device(const Settings& settings, std::unique_ptr<Font> font);
  void follow_mouse(const MouseReport& report);
  void present_if_changed();
  // Loads the picture of RADUVOD_IMAGE into gray memory 0 and says so; false with a reason in *error.
  bool load_image(std::string* error);
  [[noreturn]] void input_ended(const std::string& why);

  Settings settings_;
  std::unique_ptr<Font> font_;
  Display display_;
  WorkArea work_area_;
  WorkMemory work_memory_;
  std::unique_ptr<Frontend> frontend_;
  std::unique_ptr<Frame> frame_;
  ImageMemories memories_;
  PictureStore picture_;
  std::int32_t input_channel_ = 0;
  std::uint64_t presented_generation_ = ~std::uint64_t{0};
  // The gray picture under the planes as last presented: the program may change a memory through its
  // address at any time, so a new frame is due when this differs.
  std::vector<std::uint8_t> presented_ground_;
  const std::uint8_t* presented_ground_at_ = nullptr;
  Transcript transcript_;
  Console console_;
  // The console's terminal: the first failed write is said once, later text is dropped.
  void console_out(std::string_view utf8, bool flush);
  DialogTable dialogs_;
  InputRecorder recorder_;
  MouseReport last_mouse_{kCursorHome.x, kCursorHome.y, 0};
  bool finished_ = false;
  bool console_failed_ = false;  // a write of the console to standard output failed and was said
};

// The most of a glyph file that is read (unifont's Japanese .hex is under 4 MiB).
inline constexpr std::size_t kMaxFontBytes = std::size_t{64} << 20;
// The most that is read of the picture RADUVOD_IMAGE names.
inline constexpr std::size_t kMaxImageBytes = std::size_t{256} << 20;

// Text as it goes into a transcript line, whose lines are UTF-8: each control character, and each byte that
// begins no well-formed UTF-8 character, becomes U+FFFD, so that any text stays one readable line.
std::string transcript_name(std::string_view name);

// Loads the font named by the settings through the host's files; null with a message naming the file
// (and the package that provides it) when it cannot be read, or naming the bound when it is larger.
// With a cache folder, the glyphs are taken from the compact form kept there for this very file, and
// kept there after the text is read; the cache never makes the load fail.
// A font file may hold the glyphs in compact form already, made by Font::save_compact with this source
// (the page ships its font so): it is taken as it is, and the cache is not used.
inline constexpr const char* kCompactFontSource = "compact glyph file";
std::unique_ptr<Font> load_font(const std::string& path, std::string* error,
                                const std::string& cache_folder = {});

}  // namespace raduvod

#endif
