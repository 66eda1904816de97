// ovalmeasure: measures elliptical objects in a photograph at its own resolution. main() reads the command
// line before the system starts; AppMain then loads the picture into the device, opens the results files
// and runs the event loop over the state of the session, drawing the view, the dots and the fits.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "measure/args.h"
#include "measure/calibration.h"
#include "measure/fitting.h"
#include "measure/math/edge.h"
#include "measure/math/ellipse.h"
#include "measure/results.h"
#include "measure/session.h"
#include "measure/texts.h"
#include "measure/view.h"
#include "syslib/ours.h"
#include "syslib/startup/startup.h"
#include "syslib/syslib.h"
#include "text/text.h"

namespace measure {

namespace {

// Runs an interactive session in which dots are clicked on a picture and ellipses are fitted to
// them. Program::run() turns each event into a change of the session, the view or the message;
// handlers mark the display with dirty_, and the drawing follows once the event is handled. Dots
// are held in picture pixels and pass through view_ in both directions, so a zoom or pan leaves
// them untouched. A failed write of the results sets failed_, which ends the loop with exit code
// 1.
constexpr int kDisplayWidth = 512, kDisplayHeight = 480;
// The bar of buttons along the top, each as wide as its label with this gap between, and the status line
// (text row 31) along the bottom.
constexpr int kButtons = 10, kButtonGap = 3, kBarHeight = 22;
constexpr int kStatusRow = 31, kMessageRow = 30, kColumns = 64, kRowPixels = 15;
// Two display pixels are left free at each end: the area starts at y 24 and is 439 high, so it
// stops at 463, and the status line starts at 31 * 15 = 465.
constexpr Area kArea{0, kBarHeight + 2, kDisplayWidth, kStatusRow * kRowPixels - kBarHeight - 4};
// The result block and the help, from text row 2, over a dark ground.
constexpr int kBlockRow = 2;
// A press this near a dot (display pixels) takes the dot.
constexpr double kGrabPixels = 4;
// Snapping looks this far around a click (display pixels), and never less than kSnapMinPixels picture pixels.
constexpr double kSnapDisplayPixels = 6, kSnapMinPixels = 2, kSnapMaxPixels = 100;
// The same sum as the patch size in snapped(), taken at the largest radius. With 100 for the
// radius, the margin may be at most 27.
static_assert(2 * (kSnapMaxPixels + kSnapMargin) + 1 <= 256, "a snap's patch is one read of the picture");
constexpr double kZoomStep = 1.4142135623730951;

// In the order of the bar's buttons.
enum class Action { kFit, kNext, kUndo, kDelete, kWhole, kScale, kSnap, kRefit, kHelp, kQuit, kNone };

// The overlay's colours.
enum Colour : int32_t {
  kDot = 1,
  kShade = 2,
  kCurrentFit = 3,
  kKeptFit = 4,
  kOutlier = 5,
  kClickLine = 6,
  kScaleLine = 7,
};

// The one state of the running program.
class Program {
 public:
  explicit Program(Args& args) : args_(args) {}
  int32_t run();

 private:
  // Start-up.
  bool load_picture();
  // Input.
  void draw_buttons();
  int button_at(int x, int y) const;  // the button under (x, y), -1 for none
  Action key_action(const OwnEvent& e) const;
  void on_press(const OwnEvent& e);
  void on_move(const OwnEvent& e);
  void on_release(const OwnEvent& e);
  void on_key(const OwnEvent& e);
  bool act(Action a);  // false ends the session
  // The session.
  void place_dot(Point2 display);
  Point2 snapped(Point2 clicked) const;
  void remove_dot(int i);
  void fit();
  void refit_if_fitting();
  bool keep_object();
  void calibration_click(Point2 display);
  void set_view(const View& v);
  // Drawing.
  void redraw();
  void draw_object(const Object& o, bool current);
  void draw_cross(Point2 d);
  void draw_ring(Point2 d, double radius, int32_t colour);
  void draw_results();
  void draw_help();
  void draw_status();
  void message(const std::string& text);
  void transcript(const char* format, ...) __attribute__((format(printf, 2, 3)));
  std::string length(double pixels) const;
  std::string picture_name() const;

  // Borrowed, not copied: the Args must outlive the Program. AppMain passes the one held in
  // g_args.
  Args& args_;
  // Empty until run() has loaded the picture and opened the files; keep_object() uses it without a
  // check.
  std::optional<Results> results_;
  const Texts* texts_ = nullptr;
  OwnPictureInfo info_{};
  View view_;
  // The zoom that shows the whole picture, set once in run() and handed to zoom_about() with each
  // zoom.
  double whole_zoom_ = 1;
  Session session_;
  Calibration calibration_;
  bool snap_ = true;
  bool help_ = false;
  std::string message_;
  std::string status_;  // the status line as shown, written again only when it changes
  Point2 cursor_{kDisplayWidth / 2.0, kDisplayHeight / 2.0};
  // Where the cursor last was over the picture: what Delete and DEL take the nearest dot to, so that a
  // touch on DEL removes the dot nearest the touch before it, not the one nearest the button.
  Point2 last_in_area_ = cursor_;
  int button_x_[kButtons]{}, button_width_[kButtons]{};
  int dragging_ = -1;        // the dot the first key holds, -1 for none
  bool dragged_ = false;     // whether it has moved since the press
  bool panning_ = false;     // the second key held
  Point2 pan_from_{};
  int scale_clicks_ = -1;    // -1 not calibrating, else the ends clicked so far
  Point2 scale_ends_[2]{};
  bool failed_ = false;      // a results file could not be written
  bool dirty_ = false;       // the display no longer shows the state: drawn again after the event
};

std::string format_number(double v, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

std::string Program::picture_name() const { return file_name(args_.picture); }

void Program::transcript(const char* format, ...) {
  // A longer line is cut to 255 characters and still ends in a NUL.
  char line[256];
  va_list list;
  va_start(list, format);
  std::vsnprintf(line, sizeof line, format, list);
  va_end(list);
  Own_transcript(line);
}

bool Program::load_picture() {
  char error[512] = "";
  if (Own_picload(args_.picture.c_str(), &info_, error, sizeof error) != 0) {
    // If the loader left no reason, the picture's name stands in. The temporary string lives until
    // fprintf returns, so its c_str() stays valid.
    std::fprintf(stderr, "ovalmeasure: %s\n", error[0] ? error : (args_.picture + ": cannot be read").c_str());
    return false;
  }
  return true;
}

int32_t Program::run() {
  texts_ = &texts_for(Lib_lang());
  // The picture comes first, so a picture that cannot be read ends the program before the results
  // files are opened.
  if (!load_picture()) return 1;
  std::string error;
  results_ = Results::open(args_.results, args_.dots, &error);
  if (!results_) {
    std::fprintf(stderr, "ovalmeasure: %s\n", error.c_str());
    return 1;
  }
  snap_ = args_.snap;
  if (args_.pixel_size) calibration_ = Calibration{args_.pixel_size->value, args_.pixel_size->unit};
  // Numbering goes on from the objects already recorded under this picture's name: a last object
  // of 7 starts the session at 8.
  session_ = Session(results_->last_object(picture_name()) + 1);

  Lib_planeselect(32);
  Lib_planeenable(255);
  Lib_clearplanes(192 | 32);
  Lib_cursorinit();
  Lib_cursoron(kDisplayWidth / 2, kDisplayHeight / 2);
  Own_overlaycolour(kDot, 0xFFE040);
  Own_overlaycolour(kShade, 0x000000);
  Own_overlaycolour(kCurrentFit, 0x40FF60);
  Own_overlaycolour(kKeptFit, 0x40A0FF);
  Own_overlaycolour(kOutlier, 0xFF3030);
  Own_overlaycolour(kClickLine, 0x909090);
  Own_overlaycolour(kScaleLine, 0xFF60FF);
  // The buttons are drawn only here. redraw() clears 192 and not 32, and does not draw them again.
  draw_buttons();

  const View whole = whole_view(info_.width, info_.height, kArea);
  whole_zoom_ = whole.zoom;
  set_view(whole);
  // The loop draws only after an event, so the first view has to be drawn before it.
  redraw();

  for (;;) {
    OwnEvent e{};
    if (Own_event(&e, 50) != 1) continue;
    // The cursor follows the mouse; a key leaves it where it is.
    if (e.kind != OWN_EVENT_KEY && (e.x != cursor_.x || e.y != cursor_.y)) {
      Lib_cursormove(e.x, e.y);
      cursor_ = {static_cast<double>(e.x), static_cast<double>(e.y)};
    }
    if (e.kind != OWN_EVENT_KEY && e.x >= kArea.x0 && e.x < kArea.x0 + kArea.width && e.y >= kArea.y0 &&
        e.y < kArea.y0 + kArea.height)
      last_in_area_ = cursor_;
    // A message stays through moves and releases and goes at the next press, key or wheel turn. It
    // is cleared before the event is handled, so that the handler can set a new one.
    if (e.kind == OWN_EVENT_PRESS || e.kind == OWN_EVENT_KEY || e.kind == OWN_EVENT_WHEEL) {
      if (!message_.empty()) dirty_ = true;
      message_.clear();
    }
    switch (e.kind) {
      case OWN_EVENT_PRESS:
        if (help_) {
          help_ = false;
          dirty_ = true;
          if (e.y >= kBarHeight) break;  // the press only closes the help, unless it is on a button
        }
        // Only the first button works the bar; a press of the second one there goes to on_press()
        // and starts a pan.
        if (e.button == 1 && e.y < kBarHeight) {
          const int i = button_at(e.x, e.y);
          // False from act() means either that the user quit or that a write failed, and failed_
          // tells the two apart. A press between two buttons gives -1 and does nothing.
          if (i >= 0 && !act(static_cast<Action>(i))) return failed_ ? 1 : 0;
        } else {
          on_press(e);
        }
        break;
      case OWN_EVENT_MOVE:
        on_move(e);
        break;
      case OWN_EVENT_RELEASE:
        on_release(e);
        break;
      case OWN_EVENT_WHEEL:
        // Two wheel steps double the zoom, as the step is the square root of 2; a negative count
        // divides instead.
        set_view(zoom_about(view_, view_.zoom * std::pow(kZoomStep, e.wheel), cursor_, whole_zoom_));
        break;
      case OWN_EVENT_KEY:
        if (help_) {
          help_ = false;
          dirty_ = true;
        }
        // Both handlers see each key that does not end the session, but their keys do not overlap:
        // what on_key() handles is kNone to key_action().
        if (!act(key_action(e))) return failed_ ? 1 : 0;
        on_key(e);
        break;
      default:
        break;
    }
    if (failed_) return 1;
    if (dirty_) redraw();
    draw_status();
  }
}

// Lays the buttons out from left to right and records where each one landed. button_at() depends
// on these records, so this has to run before the first press is handled.
void Program::draw_buttons() {
  int x = 0;
  for (int i = 0; i < kButtons; ++i) {
    int32_t width = 0, height = 0;
    Lib_buttonsize(static_cast<int32_t>(std::strlen(texts_->buttons[i])), &width, &height);
    button_x_[i] = x;
    button_width_[i] = width;
    Lib_button(x, 0, texts_->buttons[i], 1);
    x += width + kButtonGap;
  }
}

int Program::button_at(int x, int y) const {
  if (y < 0 || y >= kBarHeight) return -1;
  for (int i = 0; i < kButtons; ++i) {
    if (x >= button_x_[i] && x < button_x_[i] + button_width_[i]) return i;
  }
  return -1;
}

Action Program::key_action(const OwnEvent& e) const {
  const std::string k = e.key;
  if (k == "Enter") return Action::kFit;
  if (k == "Backspace") return Action::kUndo;
  if (k == "Delete") return Action::kDelete;
  if (k == "Home") return Action::kWhole;
  // Named keys such as Left, and an empty name, stop here, so k[0] below is the whole key.
  if (k.size() != 1) return Action::kNone;
  switch (k[0]) {
    case 'N': case 'n': return Action::kNext;
    case 'U': case 'u': return Action::kUndo;
    case 'W': case 'w': return Action::kWhole;
    case 'C': case 'c': return Action::kScale;
    case 'S': case 's': return Action::kSnap;
    case 'R': case 'r': return Action::kRefit;
    case 'H': case 'h': case '?': return Action::kHelp;
    case 'Q': case 'q': return Action::kQuit;
    default: return Action::kNone;
  }
}

void Program::on_key(const OwnEvent& e) {
  const std::string k = e.key;
  // The middle of the picture area, (255.5, 243), used because a key press has no position of its
  // own to zoom about.
  const Point2 centre{kArea.x0 + (kArea.width - 1) / 2.0, kArea.y0 + (kArea.height - 1) / 2.0};
  const double step = kArea.height / 8.0;
  if (k == "+" || k == "=") {
    set_view(zoom_about(view_, view_.zoom * kZoomStep, centre, whole_zoom_));
  } else if (k == "-") {
    set_view(zoom_about(view_, view_.zoom / kZoomStep, centre, whole_zoom_));
  } else if (k == "Left" || k == "Right" || k == "Up" || k == "Down") {
    // Left acts like dragging the picture to the right, by an eighth of the area's height: 439 / 8
    // = 54.875 display pixels.
    const double dx = k == "Left" ? step : k == "Right" ? -step : 0;
    const double dy = k == "Up" ? step : k == "Down" ? -step : 0;
    set_view(pan(view_, dx, dy));
  } else if (k == "Escape" && scale_clicks_ >= 0) {
    scale_clicks_ = -1;
    message(texts_->cancelled);
    dirty_ = true;
  }
}

bool Program::act(Action a) {
  switch (a) {
    case Action::kFit:
      // From here on each change of the dots fits again, through refit_if_fitting().
      session_.set_fitting(true);
      fit();
      break;
    case Action::kNext:
      // The result can be ignored: a failed write is kept in failed_, which the return at the end
      // reads.
      keep_object();
      break;
    case Action::kUndo:
      // The last dot placed: five dots give index 4, and no dots give -1, which is passed on to
      // session_.remove().
      remove_dot(static_cast<int>(session_.current().dots.size()) - 1);
      break;
    case Action::kDelete:
      // An infinite reach takes the nearest dot however far away it is, unlike the short reach of
      // a press.
      remove_dot(session_.nearest(view_.to_picture(last_in_area_), INFINITY));
      break;
    case Action::kWhole:
      set_view(whole_view(info_.width, info_.height, kArea));
      break;
    case Action::kScale:
      // Starts over at the first end, even if one end was already clicked.
      scale_clicks_ = 0;
      message(texts_->scale_first);
      dirty_ = true;
      break;
    case Action::kSnap: {
      snap_ = !snap_;
      transcript("snap %s", snap_ ? "on" : "off");
      message(snap_ ? texts_->snapping_on : texts_->snapping_off);
      dirty_ = true;
      break;
    }
    case Action::kRefit: {
      const Object& o = session_.current();
      const int before = o.fit ? o.fit->outliers : 0;
      if (!o.fit || before == 0) {
        message(texts_->no_outliers);
        dirty_ = true;
        break;
      }
      const int left_out = session_.exclude_outliers();
      fit();
      char line[128];
      Lib_snprintf(line, sizeof line, texts_->refitted, left_out);
      transcript("refit %d", left_out);
      // Has to come after fit(), whose own message it replaces.
      message(line);
      dirty_ = true;
      break;
    }
    case Action::kHelp:
      help_ = true;
      dirty_ = true;
      break;
    case Action::kQuit:
      // Dots without a fit are not written on quitting; keep_object() alone would have tried to
      // fit them.
      if (session_.current().fit) keep_object();
      return false;
    case Action::kNone:
      break;
  }
  return !failed_;
}

void Program::on_press(const OwnEvent& e) {
  const Point2 d{static_cast<double>(e.x), static_cast<double>(e.y)};
  if (e.button == 2) {
    panning_ = true;
    pan_from_ = d;
    return;
  }
  if (e.button != 1) return;
  // While calibrating, a click is an end of the known length, so this test comes before a dot can
  // be taken or placed.
  if (scale_clicks_ >= 0) {
    calibration_click(d);
    return;
  }
  // Turns the reach into picture pixels: at zoom 0.5 the 4 display pixels become 8, at zoom 2 they
  // become 2.
  const int near = session_.nearest(view_.to_picture(d), kGrabPixels / view_.zoom);
  if (near >= 0) {
    dragging_ = near;
    dragged_ = false;
    return;
  }
  place_dot(d);
}

void Program::on_move(const OwnEvent& e) {
  const Point2 d{static_cast<double>(e.x), static_cast<double>(e.y)};
  if (scale_clicks_ == 1) dirty_ = true;  // the line to the cursor follows it
  if (panning_ && (e.buttons & 2)) {
    set_view(pan(view_, d.x - pan_from_.x, d.y - pan_from_.y));
    // The start moves along, since set_view() has already applied this part. Moves to 10 and then
    // 15 pan by 10 and by 5.
    pan_from_ = d;
  } else if (dragging_ >= 0 && (e.buttons & 1)) {
    const Point2 p = view_.to_picture(d);
    // While it is held, the dot follows the cursor without snapping or fitting; both wait for the
    // release.
    session_.move(dragging_, p, p);
    dragged_ = true;
    dirty_ = true;
  }
}

void Program::on_release(const OwnEvent& e) {
  if (e.button == 2) panning_ = false;
  if (e.button != 1 || dragging_ < 0) return;
  const int i = dragging_;
  // Let go before the test below, so that a click without a move releases the dot too and leaves
  // it where it was.
  dragging_ = -1;
  if (!dragged_) return;
  const Point2 clicked = view_.to_picture({static_cast<double>(e.x), static_cast<double>(e.y)});
  const Point2 at = snapped(clicked);
  // The unsnapped point is stored as well, because draw_object() draws a line from it to the dot.
  session_.move(i, at, clicked);
  transcript("dot %d %.3f %.3f", i + 1, at.x, at.y);
  refit_if_fitting();
  dirty_ = true;
}

// Moves a clicked point to an edge nearby. The point comes back unchanged when snapping is off,
// when the picture cannot be read there, or when no edge is found.
Point2 Program::snapped(Point2 clicked) const {
  if (!snap_) return clicked;
  // At zoom 1 the radius is 6 picture pixels. At zoom 4 it would be 1.5 and is raised to 2; at
  // zoom 0.05 it would be 120 and is cut to 100.
  const double radius = std::clamp(kSnapDisplayPixels / view_.zoom, kSnapMinPixels, kSnapMaxPixels);
  const int reach = static_cast<int>(std::ceil(radius)) + kSnapMargin;  // all that the snap reads
  const int size = 2 * reach + 1;
  std::vector<std::uint16_t> samples(static_cast<std::size_t>(size) * size);
  // The patch is centred on the pixel nearest the click, with reach pixels on each side of it.
  const int x0 = static_cast<int>(std::lround(clicked.x)) - reach;
  const int y0 = static_cast<int>(std::lround(clicked.y)) - reach;
  if (Own_picread(x0, y0, size, size, samples.data()) != 0) return clicked;
  const Patch patch{x0, y0, size, size, info_.bits, samples.data()};
  return snap_to_edge(patch, clicked, radius).value_or(clicked);
}

void Program::place_dot(Point2 display) {
  const Point2 clicked = view_.to_picture(display);
  const Point2 at = snapped(clicked);
  if (!session_.add(Dot{at, clicked})) {
    message(texts_->too_many);
    dirty_ = true;
    return;
  }
  // The count after adding is the new dot's number, so dots are numbered from 1 here as in the
  // other lines.
  transcript("dot %zu %.3f %.3f", session_.current().dots.size(), at.x, at.y);
  refit_if_fitting();
  dirty_ = true;
}

void Program::remove_dot(int i) {
  if (session_.remove(i) < 0) return;
  transcript("undo %d", i + 1);
  refit_if_fitting();
  dirty_ = true;
}

void Program::refit_if_fitting() {
  if (session_.fitting()) fit();
}

void Program::fit() {
  const FitOutcome outcome = fit_dots(session_.current().dots);
  // An empty result is handed over as well, before the failure is reported, so that the session
  // learns that these dots have no fit.
  session_.set_fit(outcome.fit);
  char line[128];
  if (!outcome.fit) {
    switch (outcome.failure) {
      case FitFailure::kTooFew:
        Lib_snprintf(line, sizeof line, texts_->too_few, outcome.used);
        break;
      case FitFailure::kNoEllipse:
        Lib_snprintf(line, sizeof line, "%s", texts_->no_ellipse);
        break;
      case FitFailure::kNoMemory:
        Lib_snprintf(line, sizeof line, "%s", texts_->no_memory);
        break;
    }
    transcript("nofit %d", outcome.used);
    message(line);
    dirty_ = true;
    return;
  }
  const Fit& f = *outcome.fit;
  const Ellipse& e = f.ellipse;
  transcript("fit %.3f %.3f %.3f %.3f %.3f %.3f", e.cx, e.cy, e.a, e.b, tilt_degrees(e), f.rms);
  const std::vector<Dot>& dots = session_.current().dots;
  for (std::size_t i = 0; i < dots.size(); ++i) {
    // fit_dots() flags excluded dots as outliers too; only those newly found by this fit are
    // listed.
    if (f.outlier[i] && !dots[i].excluded) transcript("outlier %zu %.3f", i + 1, f.distances[i]);
  }
  message(f.refined ? "" : texts_->not_refined);
  dirty_ = true;
}

// Fits first if there are enough dots and no fit yet, so Next works straight after the last click.
// It returns false both when there is nothing to keep and when writing fails, but only the second
// sets failed_.
bool Program::keep_object() {
  if (!session_.current().fit && session_.current().dots.size() >= static_cast<std::size_t>(kMinDots)) {
    session_.set_fitting(true);
    fit();
  }
  const Object& o = session_.current();
  if (!o.fit) {
    message(texts_->nothing_kept);
    dirty_ = true;
    return false;
  }
  std::string error;
  if (!results_->write(picture_name(), o, calibration_, &error)) {
    std::fprintf(stderr, "ovalmeasure: %s\n", error.c_str());
    transcript("error %s", error.c_str());
    failed_ = true;
    return false;
  }
  // Read before keep(), because o refers to the session's current object, which keep() changes.
  const int number = o.number;
  session_.keep();
  transcript("object %d", number);
  char line[64];
  Lib_snprintf(line, sizeof line, texts_->kept, number);
  message(line);
  dirty_ = true;
  return true;
}

void Program::calibration_click(Point2 display) {
  // Counts as it stores: the first click fills end 0 and leaves 1, the second fills end 1 and
  // leaves 2, which is reset below.
  scale_ends_[scale_clicks_++] = view_.to_picture(display);
  if (scale_clicks_ == 1) {
    message(texts_->scale_second);
    dirty_ = true;
    return;
  }
  // Reset before the redraw, which would otherwise go by the old state, and before the returns
  // below, so that a refused answer also ends the calibration.
  scale_clicks_ = -1;
  redraw();  // the picture as it is, under the dialog
  const double pixels =
      std::hypot(scale_ends_[1].x - scale_ends_[0].x, scale_ends_[1].y - scale_ends_[0].y);
  // The prompt dialog, kept open until its answer is read.
  char prompt[41];
  std::snprintf(prompt, sizeof prompt, "%s", texts_->scale_prompt);
  char answer[41] = "";
  const int32_t dialog = Lib_u1020();
  Lib_u1030(dialog, prompt);
  Lib_u1022(dialog, 9, 9, 39, 0);
  Lib_u1053(dialog, 120, 180, 5, 5);
  // The result stays -1 if Lib_u1040 answers anything but 0, which leads to the same path as a
  // cancelled dialog.
  int32_t result = -1;
  if (Lib_u1040(dialog) == 0) {
    result = Lib_u1051(dialog, answer);
    Lib_u1042(dialog);
  }
  // Reached on both paths, before any return, so the dialog made by Lib_u1020 is given back
  // whatever the answer was.
  Lib_u1021(dialog);
  if (result != 0) {
    message(texts_->cancelled);
    dirty_ = true;
    return;
  }
  answer[40] = '\0';
  std::string why;
  char line[160];
  const std::optional<Length> known = parse_length(answer, &why);
  if (!known) {
    Lib_snprintf(line, sizeof line, texts_->scale_bad, answer);
    message(line);
    dirty_ = true;
    return;
  }
  // A known 10 mm over 200 pixels gives 0.05 mm per pixel. Ends less than a pixel apart are
  // refused, and the old calibration stays.
  const std::optional<Calibration> c = calibrate(*known, pixels, &why);
  if (!c) {
    message(texts_->scale_short);
    dirty_ = true;
    return;
  }
  calibration_ = *c;
  char size[32];
  std::snprintf(size, sizeof size, "%.6g", calibration_.pixel_size);
  transcript("scale %s %s", size, calibration_.unit.c_str());
  Lib_snprintf(line, sizeof line, texts_->scale_set, size, calibration_.unit.c_str());
  message(line);
  dirty_ = true;
}

// The only place that assigns view_. The device gets the corrected view rather than v, so that the
// picture and the overlay computed from view_ stay in step.
void Program::set_view(const View& v) {
  view_ = keep_over_picture(v, info_.width, info_.height, kArea);
  OwnView ov{view_.zoom, view_.ox, view_.oy};
  Own_picview(&ov);
  transcript("view %.9g %.9g %.9g", view_.zoom, view_.ox, view_.oy);
  dirty_ = true;
}

// ---- drawing ----

void Program::draw_cross(Point2 d) {
  const int x = static_cast<int>(std::lround(d.x)), y = static_cast<int>(std::lround(d.y));
  // The dark bars are a pixel wider on each side than the coloured ones, 9 by 3 around 7 by 1, and
  // are drawn first so that they form a rim.
  Own_overlayrect(kShade, x - 4, y - 1, 9, 3);
  Own_overlayrect(kShade, x - 1, y - 4, 3, 9);
  Own_overlayrect(kDot, x - 3, y, 7, 1);
  Own_overlayrect(kDot, x, y - 3, 1, 7);
}

void Program::draw_ring(Point2 d, double radius, int32_t colour) {
  // Enough for a small ring: at radius 7 each chord is under 2 display pixels long.
  constexpr int kSteps = 24;
  double xy[2 * kSteps];
  for (int i = 0; i < kSteps; ++i) {
    const double t = 2 * std::numbers::pi * i / kSteps;
    xy[2 * i] = d.x + radius * std::cos(t);
    xy[2 * i + 1] = d.y + radius * std::sin(t);
  }
  Own_overlaypoly(colour, kSteps, xy, 1);
}

void Program::draw_object(const Object& o, bool current) {
  if (o.fit) {
    const Ellipse& e = o.fit->ellipse;
    // Enough points that each chord is a few display pixels long.
    const double around = 2 * std::numbers::pi * std::max(e.a, e.b) * view_.zoom;
    // A circle of radius 100 at zoom 1 is about 628 display pixels around and gets 209 points. The
    // limits keep small ellipses round and bound the work for huge ones.
    const int n = std::clamp(static_cast<int>(around / 3), 64, 4096);
    std::vector<double> xy(static_cast<std::size_t>(2 * n));
    for (int i = 0; i < n; ++i) {
      const Point2 d = view_.to_display(point_at(e, 2 * std::numbers::pi * i / n));
      xy[static_cast<std::size_t>(2 * i)] = d.x;
      xy[static_cast<std::size_t>(2 * i + 1)] = d.y;
    }
    const int32_t colour = current ? kCurrentFit : kKeptFit;
    Own_overlaypoly(colour, n, xy.data(), 1);
    const Point2 centre = view_.to_display({e.cx, e.cy});
    const double arm = 5;
    double h[4] = {centre.x - arm, centre.y, centre.x + arm, centre.y};
    double v[4] = {centre.x, centre.y - arm, centre.x, centre.y + arm};
    Own_overlaypoly(colour, 2, h, 0);
    Own_overlaypoly(colour, 2, v, 0);
    if (!current) {
      // Text goes into cells 8 wide and 15 high, so the centre is rounded to a cell and the number
      // put one column to its right: x 200 gives column 26.
      const int column = static_cast<int>(std::lround(centre.x / 8)) + 1;
      const int row = static_cast<int>(std::lround(centre.y / kRowPixels));
      // Keeps the number clear of the button bar, the message and status rows and the right edge;
      // otherwise the object goes unnumbered.
      if (column >= 0 && column < kColumns - 4 && row > 1 && row < kMessageRow) {
        char number[16];
        const int length = Lib_snprintf(number, sizeof number, "%d", o.number);
        Own_overlayrect(kShade, column * 8 - 1, row * kRowPixels - 1, length * 8 + 2, kRowPixels + 2);
        Lib_text(column, row, number);
      }
    }
  }
  // Kept objects show only the ellipse, its centre and the number.
  if (!current) return;
  for (std::size_t i = 0; i < o.dots.size(); ++i) {
    const Dot& dot = o.dots[i];
    const Point2 at = view_.to_display(dot.at);
    // The two differ only where the dot was snapped; the line shows how far it moved.
    if (dot.at.x != dot.clicked.x || dot.at.y != dot.clicked.y) {
      const Point2 from = view_.to_display(dot.clicked);
      double line[4] = {from.x, from.y, at.x, at.y};
      Own_overlaypoly(kClickLine, 2, line, 0);
    }
    draw_cross(at);
    if (o.fit && i < o.fit->outlier.size() && o.fit->outlier[i]) draw_ring(at, 7, kOutlier);
  }
}

std::string Program::length(double pixels) const {
  return calibration_.calibrated() ? format_number(pixels * calibration_.pixel_size, 4)
                                   : format_number(pixels, 2);
}

void Program::draw_results() {
  const Object& o = session_.current();
  if (!o.fit) return;
  const Fit& f = *o.fit;
  const Ellipse& e = f.ellipse;
  const std::string unit = calibration_.calibrated() ? calibration_.unit : "px";
  // Areas scale with the square of the pixel size: 0.5 um per pixel makes a square pixel 0.25 um2.
  const double area_scale = calibration_.calibrated() ? calibration_.pixel_size * calibration_.pixel_size : 1;
  char lines[6][96];
  Lib_snprintf(lines[0], sizeof lines[0], "%s %s+-%s, %s+-%s %s", texts_->centre, length(e.cx).c_str(),
               length(f.se.cx).c_str(), length(e.cy).c_str(), length(f.se.cy).c_str(), unit.c_str());
  Lib_snprintf(lines[1], sizeof lines[1], "%s %s+-%s, %s+-%s %s", texts_->axes, length(e.a).c_str(),
               length(f.se.a).c_str(), length(e.b).c_str(), length(f.se.b).c_str(), unit.c_str());
  Lib_snprintf(lines[2], sizeof lines[2], "%s %s+-%s deg", texts_->tilt, format_number(tilt_degrees(e), 2).c_str(),
               format_number(f.se.angle * 180 / std::numbers::pi, 2).c_str());
  Lib_snprintf(lines[3], sizeof lines[3], "%s %s %s2", texts_->area,
               format_number(std::numbers::pi * e.a * e.b * area_scale, calibration_.calibrated() ? 4 : 1).c_str(),
               unit.c_str());
  Lib_snprintf(lines[4], sizeof lines[4], "%s %s %s  %s %d", texts_->rms, length(f.rms).c_str(), unit.c_str(),
               texts_->outliers, f.flagged());
  Lib_snprintf(lines[5], sizeof lines[5], "%s", f.refined ? "" : texts_->algebraic);
  // The sixth line is used only to say that the fit was not refined.
  const int rows = f.refined ? 5 : 6;
  int widest = 0;
  for (int i = 0; i < rows; ++i) widest = std::max(widest, static_cast<int>(std::strlen(lines[i])));
  widest = std::min(widest, kColumns - 1);
  Own_overlayrect(kShade, 0, kBlockRow * kRowPixels - 2, (widest + 2) * 8, rows * kRowPixels + 4);
  for (int i = 0; i < rows; ++i) {
    // The text starts at column 1, so 62 characters end one column short of the row's end.
    lines[i][kColumns - 2] = '\0';
    Lib_text(1, kBlockRow + i, lines[i]);
  }
}

void Program::draw_help() {
  // The ground and the loop both count nine lines, so each language's help needs nine.
  Own_overlayrect(kShade, 0, kBlockRow * kRowPixels - 2, kDisplayWidth, 9 * kRowPixels + 4);
  for (int i = 0; i < 9; ++i) Lib_text(1, kBlockRow + i, texts_->help[i]);
}

void Program::message(const std::string& text) { message_ = text; }

// Called after each event, even without a redraw, since a mere move changes the position shown.
// The comparison with status_ spares the device when the text is the same.
void Program::draw_status() {
  const Point2 p = view_.to_picture(cursor_);
  char where[64], size[48] = "";
  if (calibration_.calibrated()) {
    // In the unit that the pixel size at the end of the line names.
    std::snprintf(where, sizeof where, "%.4g,%.4g", p.x * calibration_.pixel_size, p.y * calibration_.pixel_size);
    std::snprintf(size, sizeof size, " %.4g%s/px", calibration_.pixel_size, calibration_.unit.c_str());
  } else {
    std::snprintf(where, sizeof where, "%.1f,%.1fpx", p.x, p.y);
  }
  char line[160];
  std::snprintf(line, sizeof line, "%.12s x%.3g %s %s %d #%d %s%s", picture_name().c_str(), view_.zoom, where,
               texts_->dots, static_cast<int>(session_.current().dots.size()), session_.current().number,
               snap_ ? texts_->snap_on : texts_->snap_off, size);
  // Padded to the whole row, so that a shorter line covers a longer one.
  std::string padded(line);
  padded.resize(kColumns, ' ');
  if (padded == status_) return;
  status_ = padded;
  Lib_text(0, kStatusRow, padded.c_str());
}

void Program::redraw() {
  dirty_ = false;
  Lib_clearplanes(192);
  // Forgets the shown line so that draw_status() below writes it again even if its text has not
  // changed.
  status_.clear();
  Own_overlayclear(0, 0, kDisplayWidth, kDisplayHeight);
  // Kept objects go first, so that the current one and its dots lie over them.
  for (const Object& o : session_.kept()) draw_object(o, false);
  draw_object(session_.current(), true);
  if (scale_clicks_ == 1) {
    // The known length so far: from its first end to the cursor.
    const Point2 from = view_.to_display(scale_ends_[0]);
    double line[4] = {from.x, from.y, cursor_.x, cursor_.y};
    Own_overlaypoly(kScaleLine, 2, line, 0);
    draw_cross(from);
  }
  if (help_) {
    draw_help();
  } else {
    draw_results();
  }
  if (!message_.empty()) {
    // One row less a character: longer messages are cut to 63.
    char line[kColumns];
    std::snprintf(line, sizeof line, "%s", message_.c_str());
    Own_overlayrect(kShade, 0, kMessageRow * kRowPixels - 1, static_cast<int>(std::strlen(line) + 1) * 8,
                    kRowPixels + 1);
    Lib_text(0, kMessageRow, line);
  }
  draw_status();
}

// Carries the parsed arguments from main() to AppMain, which the system calls with parameters of
// its own.
std::optional<Args> g_args;

}  // namespace

}  // namespace measure

extern "C" int32_t AppMain(int32_t, char**) {
  // The dereference needs g_args to be filled, which main() does before Lib_startup().
  measure::Program program(*measure::g_args);
  return program.run();
}

// Reads the command line, so that a refusal of it comes before the system starts; then runs the system,
// which calls AppMain.
int main(int argc, char** argv) {
  // Leaves out the program's own name, which parse_args would take for the picture.
  std::vector<std::string> words(argv + 1, argv + argc);
  std::string error;
  std::optional<measure::Args> args = measure::parse_args(words, &error);
  if (!args) {
    std::fprintf(stderr, "ovalmeasure: %s\n%s\n", error.c_str(), measure::kUsage);
    return 1;
  }
  measure::g_args = std::move(args);
  Lib_startup();
}
