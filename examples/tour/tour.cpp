// The library tour: an application of its own over the library, the start-up and the system, that walks
// through what the ellipse demo leaves unused, one screen each, with a button between them. Each screen
// says on its first line what it shows. Everything here goes through the library's public headers.
#include <stdint.h>
#include <string.h>

#include "syslib/startup/startup.h"
#include "syslib/syslib.h"
#include "system_texts.h"
#include "text/text.h"

namespace {

constexpr int32_t kScreens = 7;

// Display planes: the interface plane (buttons, dialogs) and the two drawing planes.
constexpr int32_t kDrawingPlanes = 192;

// The button that ends each screen, bottom right; its label has eight bytes, so it is 79 pixels wide.
constexpr int32_t kNextX = 420, kNextY = 450;
constexpr char kNext[] = "  NEXT  ";
constexpr char kLast[] = "  END   ";

// Text rows are 15 pixels apart; row r starts at y = 15 r.
constexpr int32_t kRowPixels = 15;
int32_t RowY(int32_t row) { return row * kRowPixels; }

// The gray memory that the stamping screen writes into and shows, and the level it is cleared to.
constexpr int32_t kStampMemory = 1;
constexpr uint8_t kStampGround = 96;

// A screen's title line: "n/7 what it shows".
void Title(int32_t screen, const char* what) {
  char line[60];
  Lib_snprintf(line, sizeof line, "%d/%d %s", screen, kScreens, what);
  Lib_text(1, 1, line);
}

// Waits for the button, then clears what the screen drew in the drawing planes.
void Next(const char* label = kNext) {
  Lib_waitbutton(kNextX, kNextY, label);
  Lib_clearplanes(kDrawingPlanes);
}

// Sets every pixel of gray memory n to level; false when the memory does not exist.
bool FillGray(int32_t n, uint8_t level) {
  uint8_t* pixels = Lib_u302(n);
  if (pixels == nullptr) return false;
  memset(pixels, level, static_cast<size_t>(Lib_memwidth()) * static_cast<size_t>(Lib_memheight()));
  return true;
}

// ---- 1: number stamping into a gray memory that the display shows ----

void StampingScreen() {
  Title(1, "Number stamping: gray memory 1, shown on the display");
  if (!FillGray(kStampMemory, kStampGround)) {
    Lib_text(1, 4, "Gray memory 1 does not exist: nothing to stamp into.");
    Next();
    return;
  }
  Lib_u315(kStampMemory);  // the display shows gray memory 1 beneath the planes

  constexpr int32_t kLabelColumn = 1, kNumberX = 336;
  Lib_text(kLabelColumn, 4, "Lib_stampdigits3  7:");
  Lib_stampdigits3(kStampMemory, 0, kNumberX, RowY(4), 7);
  Lib_text(kLabelColumn, 6, "Lib_stampsigned3  -42:");
  Lib_stampsigned3(kStampMemory, 0, kNumberX, RowY(6), -42);

  // The grouped field ends at its units digit: x is the last cell, twelve cells to its left.
  constexpr int32_t kUnitsX = kNumberX + 12 * 8;
  Lib_text(kLabelColumn, 8, "Lib_stampgrouped  -1234567890:");
  Lib_stampgrouped(kStampMemory, 0, kUnitsX, RowY(8), -1234567890.0);
  Lib_text(kLabelColumn, 10, "Lib_stampgrouped  42 over 987654321098:");
  Lib_stampgrouped(kStampMemory, 0, kUnitsX, RowY(10), 987654321098.0);
  Lib_stampgrouped(kStampMemory, 0, kUnitsX, RowY(10), 42.0);

  Lib_text(kLabelColumn, 12, "Lib_stampfield  c 8, 12345.678:");
  Lib_stampfield(kStampMemory, 0, 8, 0, kNumberX, RowY(12), 12345.678);
  Lib_text(kLabelColumn, 14, "Lib_stampfield  c 8, zeros, -3.5:");
  Lib_stampfield(kStampMemory, 0, 8, 1, kNumberX, RowY(14), -3.5);
  Lib_text(kLabelColumn, 16, "Lib_stampfield  c 13, 123456789012:");
  Lib_stampfield(kStampMemory, 0, 13, 0, kNumberX, RowY(16), 123456789012.0);

  // Any size but 0 doubles the cells.
  Lib_text(kLabelColumn, 19, "Size 1 doubles the cells:");
  Lib_stampsigned3(kStampMemory, 1, kNumberX, RowY(19), 512);
  Lib_stampfield(kStampMemory, 1, 6, 0, kNumberX, RowY(22), -480.9);

  Lib_text(kLabelColumn, 26, "Labels are display text; the numbers are in the memory.");
  Next();
  Lib_u315(0);
  FillGray(kStampMemory, 0);
}

// ---- 2: framed and plain text written into gray memory 0 ----

void MemoryTextScreen() {
  Title(2, "Framed and plain text written into gray memory 0");
  // A gray ground shows where the text's cells are opaque.
  FillGray(0, 64);
  Lib_text(1, 4, "Lib_framedtext: frame in the planes, text in the memory");
  Lib_framedtext(40, RowY(6), "FRAMED TEXT");
  Lib_text(1, 10, "Lib_drawtext, mode 0 (opaque) and 1 (glyphs only):");
  Lib_drawtext(0, 0, 40, RowY(13), "Plain text, mode 0");
  Lib_drawtext(0, 1, 40, RowY(16), "Plain text, mode 1");
  Lib_text(1, 18, "Lib_memtext, size 0 and size 1:");
  Lib_memtext(0, 0, 0, 40, RowY(20), "Eight-pixel cells");
  Lib_memtext(0, 1, 0, 40, RowY(22), "Doubled cells");
  char line[60];
  Lib_snprintf(line, sizeof line, "Lib_drawtext off the display answers %d.",
               Lib_drawtext(0, 0, Lib_dispwidth(), 0, "never shown"));
  Lib_text(1, 26, line);
  Next();
  FillGray(0, 0);
}

// ---- 3: the timing line ----

void TimingScreen() {
  Title(3, "The timing line: the tick counter in milliseconds");
  const int32_t opened = Lib_showtime(1, 4, "opened");
  Lib_text(1, 6, "Press TIME: the line below shows the time of the press.");
  Lib_waitbutton(kNextX, kNextY, "  TIME  ");
  const int32_t pressed = Lib_showtime(1, 8, "pressed");
  char line[60];
  Lib_snprintf(line, sizeof line, "%d ms passed between the two lines.", pressed - opened);
  Lib_text(1, 10, line);
  Next();
}

// ---- 4: a saved display area taken away and put back ----

void SavedAreaScreen() {
  Title(4, "A saved display area taken away and put back");
  Lib_text(4, 8, "This text and the circle are drawn");
  Lib_text(4, 9, "in the drawing planes.");
  Lib_circle(160, 215, 100, 60, 0, 1024, 1);
  Lib_cross(160, 215);
  Lib_waitbutton(kNextX, kNextY, "  SAVE  ");
  const int32_t slot = Lib_areasave(16, 100, 320, 300, kDrawingPlanes);
  char line[60];
  if (slot < 0) {
    // Without work memory for the block the area is cleared and nothing is kept to put back.
    Lib_text(1, 22, "Lib_areasave cleared it but had no memory to keep it.");
    Next();
    return;
  }
  Lib_snprintf(line, sizeof line, "Lib_areasave took it away into slot %d.", slot);
  Lib_text(1, 22, line);
  Lib_waitbutton(kNextX, kNextY, " RESTORE ");
  Lib_arearestore(slot);
  Lib_text(1, 24, "Lib_arearestore put it back.");
  Next();
}

// ---- 5: the prompt dialog ----

// Runs a dialog as Lib_promptbox does, but keeps the typed answer: the routines under it, one by one.
// Answers 0 after Enter with the answer in answer[40], anything else when there is no answer.
int32_t AskName(int32_t x, int32_t y, char* prompt, char* answer) {
  answer[0] = '\0';
  const int32_t dialog = Lib_u1020();
  Lib_u1030(dialog, prompt);
  Lib_u1022(dialog, 9, 9, 39, 0);  // margins, and the longest answer in bytes
  Lib_u1053(dialog, x, y, 5, 5);
  int32_t result = -1;
  if (Lib_u1040(dialog) == 0) {
    result = Lib_u1051(dialog, answer);
    Lib_u1042(dialog);
  }
  Lib_u1021(dialog);
  return result;
}

void PromptScreen() {
  Title(5, "The prompt dialog: asking for a name and greeting it");
  Lib_text(1, 4, "Type a name and press Enter, or Escape to cancel.");
  char prompt[] = "What is your name?";
  char name[40];
  const int32_t result = AskName(120, 150, prompt, name);
  char line[60];
  if (result == 0 && name[0] != '\0') {
    Lib_snprintf(line, sizeof line, "Hello, %s!", name);
  } else if (result == 0) {
    Lib_snprintf(line, sizeof line, "Hello, whoever you are!");
  } else {
    Lib_snprintf(line, sizeof line, "No name: the dialog was cancelled (%d).", result);
  }
  Lib_text(1, 16, line);
  Next();
}

// ---- 6: console output ----

void ConsoleScreen() {
  Title(6, "Console output: Lib_printf writes to the terminal");
  // Closed output: each call opens and closes it around its characters.
  int32_t sent = Lib_printf("OVALDEMO tour, screen %d of %d: console output\n", 6, kScreens);
  sent += Lib_printf("%-10s|%10s|\n", "left", "right");
  sent += Lib_printf("%s\n", TEXT_TOUR_CONSOLE_LINE);
  // An output the program opened itself stays open across the calls until it closes it.
  Lib_textopen();
  sent += Lib_printf("pi is about %.5f, ", 3.14159265);
  sent += Lib_printf("and 255 is %x in hexadecimal\n", 255);
  Lib_textclose();
  char line[60];
  Lib_snprintf(line, sizeof line, "%d bytes went to the console.", sent);
  Lib_text(1, 4, line);
  Lib_text(1, 6, "Look at the terminal that started the tour.");
  Next();
}

// ---- 7: the memory names of the current area entry ----

void AreaNamesScreen() {
  Title(7, "The memory names of the current area entry");
  char line[60];
  Lib_snprintf(line, sizeof line, "Current area entry: %d", Lib_getareano());
  Lib_text(1, 4, line);
  Lib_snprintf(line, sizeof line, "Gray memory:   %-12s = number %d", Lib_getareamem(0), Lib_areamemno(0));
  Lib_text(1, 6, line);
  Lib_snprintf(line, sizeof line, "Binary memory: %-12s = number %d", Lib_getareamem(1), Lib_areamemno(1));
  Lib_text(1, 8, line);
  Lib_text(1, 10, "Lib_areamemselect selects both for later functions.");
  Lib_areamemselect();
  Next(kLast);
}

}  // namespace

extern "C" int32_t AppMain(int32_t argc, char** argv) {
  (void)argc;
  (void)argv;
  Lib_screeninit();
  Lib_cursoron(256, 240);
  StampingScreen();
  MemoryTextScreen();
  TimingScreen();
  SavedAreaScreen();
  PromptScreen();
  ConsoleScreen();
  AreaNamesScreen();
  return 0;
}
