// One prompt dialog's words, geometry and answer, and the table of live dialogs.
#include "raduvod/core/prompt_dialog.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

#include "raduvod/core/sjis.h"

namespace raduvod {
namespace {

// A position far enough off the display that no box placed there can reach it; keeps the geometry's
// sums inside int32.
constexpr std::int32_t kFar = 1 << 16;

bool spacing_ok(std::int32_t v) { return v >= 0 && v <= PromptDialog::kMaxSpacing; }

}  // namespace

// Null gives an empty prompt. The cut at kPromptLimit counts bytes, so it can fall between the two
// bytes of a character.
void PromptDialog::set_prompt(const char* sjis) {
  prompt_.clear();
  if (sjis != nullptr) prompt_.assign(sjis, strnlen(sjis, kPromptLimit));
}

bool PromptDialog::set_layout(std::int32_t margin_x, std::int32_t margin_y, std::int32_t longest,
                              std::int32_t /*unused*/) {
  // Both margins are checked before anything is stored, so a refused call leaves the layout as it
  // was.
  if (!spacing_ok(margin_x) || !spacing_ok(margin_y)) return false;
  margin_x_ = margin_x;
  margin_y_ = margin_y;
  // An out-of-range length isn't refused: 0, a negative or too large a value becomes kAnswerLimit.
  // write_answer relies on this upper bound.
  longest_ = longest >= 1 && longest <= static_cast<std::int32_t>(kAnswerLimit)
                 ? longest
                 : static_cast<std::int32_t>(kAnswerLimit);
  return true;
}

bool PromptDialog::place(std::int32_t x, std::int32_t y, std::int32_t gap, std::int32_t padding) {
  if (!spacing_ok(gap) || !spacing_ok(padding)) return false;
  placed_ = true;
  x_ = std::clamp(x, -kFar, kFar);
  y_ = std::clamp(y, -kFar, kFar);
  gap_ = gap;
  padding_ = padding;
  return true;
}

Rect PromptDialog::box() const {
  // The field has room for one cell more than the longest answer. With 8-pixel cells, longest_ 10
  // and padding_ 2 it is 8 * 11 + 4 = 92 pixels wide.
  const std::int32_t field_w = kCellWidth * (longest_ + 1) + 2 * padding_;
  const std::int32_t field_h = kGlyphHeight + 2 * padding_;
  // Bytes serve as cells here, since a two-byte character is two narrow cells wide.
  const std::int32_t prompt_w = kCellWidth * static_cast<std::int32_t>(prompt_.size());
  const std::int32_t w = 2 * margin_x_ + std::max(prompt_w, field_w);
  const std::int32_t h = 2 * margin_y_ + kGlyphHeight + gap_ + field_h;
  const std::int32_t x = placed_ ? x_ : (kDisplayWidth - w) / 2;
  const std::int32_t y = placed_ ? y_ : (kDisplayHeight - h) / 2;
  // The corners are inclusive: x 100 and w 92 give x1 = 191.
  return Rect{x, y, x + w - 1, y + h - 1};
}

// Derived from box(), so it follows the placement or centring. A prompt wider than the field
// widens the box but not the field.
Rect PromptDialog::field() const {
  const Rect b = box();
  const std::int32_t x0 = b.x0 + margin_x_;
  const std::int32_t y0 = b.y0 + margin_y_ + kGlyphHeight + gap_;
  return Rect{x0, y0, x0 + kCellWidth * (longest_ + 1) + 2 * padding_ - 1,
              y0 + kGlyphHeight + 2 * padding_ - 1};
}

bool PromptDialog::fits_display() const {
  const Rect b = box();
  return b.x0 >= 0 && b.y0 >= 0 && b.x1 < kDisplayWidth && b.y1 < kDisplayHeight;
}

void PromptDialog::clear_answer() {
  answer_.clear();
  char_bytes_.clear();
}

bool PromptDialog::type(std::string_view ch) {
  if (ch.empty() || ch.size() > 2) return false;
  const auto b0 = static_cast<std::uint8_t>(ch[0]);
  if (ch.size() == 1) {
    // Printable one-byte characters: ASCII and the half-width katakana.
    if (!((b0 >= 0x20 && b0 <= 0x7E) || (b0 >= 0xA1 && b0 <= 0xDF))) return false;
  } else {
    // A two-byte code the code page has a character for.
    const auto b1 = static_cast<std::uint8_t>(ch[1]);
    if (!sjis_lead(b0) || !sjis_trail(b1) || sjis_to_unicode(static_cast<std::uint16_t>(b0 << 8 | b1)) < 0)
      return false;
  }
  // The limit is in bytes: with longest_ 5 and 4 bytes held, a two-byte character is refused but a
  // one-byte one still fits.
  if (answer_.size() + ch.size() > static_cast<std::size_t>(longest_)) return false;
  answer_ += ch;
  // One entry per character keeps the sizes summing to answer_.size(), which lets backspace()
  // remove a whole character.
  char_bytes_.push_back(static_cast<std::uint8_t>(ch.size()));
  return true;
}

bool PromptDialog::backspace() {
  if (char_bytes_.empty()) return false;
  answer_.resize(answer_.size() - char_bytes_.back());
  char_bytes_.pop_back();
  return true;
}

// The area needs room for the answer plus its NUL. Cancelling writes an empty string but keeps the
// typed answer in the dialog.
void PromptDialog::write_answer(char* area, bool cancelled) const {
  if (area == nullptr) return;
  const std::size_t n = cancelled ? 0 : answer_.size();  // at most kAnswerLimit
  std::memcpy(area, answer_.data(), n);
  area[n] = '\0';
}

void PromptDialog::set_open(SavedArea under) {
  under_ = std::move(under);
  open_ = true;
}

SavedArea PromptDialog::take_under() {
  open_ = false;
  // Leaves an empty SavedArea behind, so the saved pixels are handed over once.
  return std::exchange(under_, SavedArea{});
}

std::int32_t DialogTable::create() {
  if (dialogs_.size() >= kMaxAlive) return -1;
  std::int32_t handle;
  do {
    handle = next_;
    // Wraps to 1 before the increment could overflow; the loop then skips handles still in use.
    next_ = next_ == INT32_MAX ? 1 : next_ + 1;
  } while (find(handle) != nullptr);
  dialogs_.push_back({handle, std::make_unique<PromptDialog>()});
  return handle;
}

PromptDialog* DialogTable::find(std::int32_t handle) {
  for (Entry& e : dialogs_)
    if (e.handle == handle) return e.dialog.get();
  return nullptr;
}

bool DialogTable::release(std::int32_t handle) {
  auto it =
      std::find_if(dialogs_.begin(), dialogs_.end(), [&](const Entry& e) { return e.handle == handle; });
  if (it == dialogs_.end()) return false;
  // Destroys the dialog, so pointers obtained from find() or open_dialog() for it must not be used
  // afterwards.
  dialogs_.erase(it);
  return true;
}

PromptDialog* DialogTable::open_dialog() {
  for (Entry& e : dialogs_)
    if (e.dialog->is_open()) return e.dialog.get();
  return nullptr;
}

}  // namespace raduvod
