// The accessors of the tables of the settings record: the two ports, the four level tables, the area
// entries with their shortcuts on the current entry, and the slot, list and plain entries. Caller records
// are checked through the same byte loads as the record itself and copied whole.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "syslib/settings_layout.h"
#include "syslib/syslib.h"

using namespace syslib::settings;

static_assert(sizeof(PortSettings) == 20);
static_assert(sizeof(LevelTable) == 268);
static_assert(sizeof(AreaEntry) == 108 && offsetof(AreaEntry, graymem) == kAreaGray.offset &&
              offsetof(AreaEntry, text) == kAreaText.offset && offsetof(AreaEntry, level) == kAreaLevel &&
              offsetof(AreaEntry, x0) == kAreaRect && offsetof(AreaEntry, binmem) == kAreaBinary.offset);
static_assert(sizeof(SlotEntry) == 36);
static_assert(sizeof(ListEntry) == 108);
static_assert(sizeof(PlainEntry) == 24);

namespace {

// Lists end with a 0 that is not a member; a value is compared with each member from the first.
constexpr int32_t kBitrates[] = {1200, 1800, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 0};
constexpr int32_t kDatabits[] = {5, 6, 7, 8, 0};
constexpr int32_t kListCodes[] = {1, 2, 3, 11, 12, 13, 0};

bool in_list(const int32_t* list, int32_t value) {
  for (; *list != 0; ++list) {
    if (*list == value) return true;
  }
  return false;
}

const uint8_t* bytes_of(const void* p) { return static_cast<const uint8_t*>(p); }
uint8_t* bytes_of_copy(void* p) { return static_cast<uint8_t*>(p); }

// Copies entry n of a table into or out of the record: -1 without a record or for an entry outside it.
int32_t put_entry(const Table& table, int32_t n, const void* from) {
  uint8_t* area = record();
  if (area == nullptr || !table.holds(n)) return -1;
  std::memcpy(area + table.at(n), from, table.stride);
  return 0;
}

int32_t get_entry(const Table& table, int32_t n, void* to) {
  const uint8_t* area = record();
  if (area == nullptr || !table.holds(n)) return -1;
  std::memcpy(to, area + table.at(n), table.stride);
  return 0;
}

// ---- Ports
bool port_fits(const uint8_t* port) {
  return in_list(kBitrates, load32(port, kPortBitrate)) && in_list(kDatabits, load32(port, kPortDatabits)) &&
         within(load32(port, kPortParity), 0, 2) && within(load32(port, kPortStopbits), 0, 2);
}

int32_t current_port() {
  const uint8_t* area = record();
  return area != nullptr ? load32(area, kPortNo.offset) : -1;
}

// Replaces one word of the current port's record, which is stored again whole.
int32_t set_port_word(uint32_t word, int32_t value, bool accepted) {
  if (!accepted) return -1;
  const int32_t port = current_port();
  PortSettings copy;
  if (Lib_getportrec(port, &copy) != 0) return -1;
  store32(bytes_of_copy(&copy), word, value);
  return Lib_setportrec(port, &copy);
}

// 0 when there is no current port to read.
int32_t get_port_word(uint32_t word) {
  PortSettings copy;
  if (Lib_getportrec(current_port(), &copy) != 0) return 0;
  return load32(bytes_of(&copy), word);
}

// ---- Level tables
bool level_head_fits(int32_t kind, int32_t level1, int32_t level2) {
  return within(kind, 0, 6) && within(level1, 0, 255) && within(level2, 0, 255);
}

// The level table that the current area entry selects, or -1 when there is none: no record, a current
// number outside the entries, or a selector (4, or whatever the system left) naming no table.
int32_t selected_level_table() {
  const uint8_t* area = record();
  if (area == nullptr) return -1;
  const int32_t entry = load32(area, kAreaNo.offset);
  if (!kAreas.holds(entry)) return -1;
  const int32_t table = load32(area, kAreas.at(entry) + kAreaLevel);
  return kLevelTables.holds(table) ? table : -1;
}

// ---- Area entries
bool area_fits(const uint8_t* entry) {
  const char* text = reinterpret_cast<const char*>(entry);
  if (short_text_length(text + kAreaName.offset) < 0 || short_text_length(text + kAreaGray.offset) < 0 ||
      short_text_length(text + kAreaBinary.offset) < 0 || short_text_length(text + kAreaText.offset) < 0) {
    return false;
  }
  if (!within(load32(entry, kAreaLevel), 0, 4)) return false;
  return rect_fits(load_rect(entry, kAreaRect), Lib_memwidth, Lib_memheight);
}

int32_t current_area() {
  const uint8_t* area = record();
  return area != nullptr ? load32(area, kAreaNo.offset) : -1;
}

// Puts a text with its NUL into one text field of the current entry and stores the entry whole.
int32_t set_area_text(uint32_t field, const char* text) {
  const int32_t length = short_text_length(text);
  if (length < 0) return -1;
  const int32_t entry = current_area();
  AreaEntry copy;
  if (Lib_getareaentry(entry, &copy) != 0) return -1;
  std::memcpy(bytes_of_copy(&copy) + field, text, static_cast<size_t>(length) + 1);
  return Lib_setareaentry(entry, &copy);
}

// Each text getter owns its copy, so a text that one returns outlives calls of the others. While the
// current number names no entry the copy keeps what the previous call left (empty at first).
const char* get_area_text(AreaEntry& copy, uint32_t field) {
  Lib_getareaentry(current_area(), &copy);
  return reinterpret_cast<const char*>(&copy) + field;
}

AreaEntry g_name_copy;
AreaEntry g_mem_copy;
AreaEntry g_text_copy;

// ---- Slot and list entries
bool slot_fits(const uint8_t* slot) {
  const int32_t bound = load32(slot, 3 * 4);
  const int32_t word4 = load32(slot, 4 * 4);
  return within(load32(slot, 2 * 4), 0, 7) && word4 >= 0 && word4 < bound &&
         within(load32(slot, 5 * 4), 0, 3600);
}

bool list_fits(const uint8_t* list) {
  return within(load32(list, 1 * 4), 1, 50) && in_list(kListCodes, load32(list, 2 * 4)) &&
         within(load32(list, 3 * 4), 1, 9) && load32(list, 4 * 4) >= 0;
}

}  // namespace

extern "C" {

// ---- Communication ports
int32_t Lib_setportrec(int32_t port, const PortSettings* settings) {
  if (!port_fits(bytes_of(settings))) return -1;
  return put_entry(kPorts, port, settings);
}
int32_t Lib_getportrec(int32_t port, PortSettings* settings) { return get_entry(kPorts, port, settings); }

int32_t Lib_setbaud(int32_t value) { return set_port_word(kPortBitrate, value, in_list(kBitrates, value)); }
int32_t Lib_getbaud(void) { return get_port_word(kPortBitrate); }
int32_t Lib_setdatabits(int32_t value) { return set_port_word(kPortDatabits, value, within(value, 5, 8)); }
int32_t Lib_getdatabits(void) { return get_port_word(kPortDatabits); }
int32_t Lib_setparity(int32_t value) { return set_port_word(kPortParity, value, within(value, 0, 2)); }
int32_t Lib_getparity(void) { return get_port_word(kPortParity); }
int32_t Lib_setstopbits(int32_t value) { return set_port_word(kPortStopbits, value, within(value, 0, 2)); }
int32_t Lib_getstopbits(void) { return get_port_word(kPortStopbits); }
int32_t Lib_setportopt(int32_t value) { return set_port_word(kPortOption, value, true); }
int32_t Lib_getportopt(void) { return get_port_word(kPortOption); }

// ---- Level tables
int32_t Lib_setleveltable(int32_t table, const LevelTable* levels) {
  const uint8_t* head = bytes_of(levels);
  if (!kLevelTables.holds(table) ||
      !level_head_fits(load32(head, kLevelKind), load32(head, kLevel1), load32(head, kLevel2))) {
    return -1;
  }
  return put_entry(kLevelTables, table, levels);
}
int32_t Lib_getleveltable(int32_t table, LevelTable* levels) {
  return get_entry(kLevelTables, table, levels);
}

int32_t Lib_setlevels(int32_t kind, int32_t level1, int32_t level2) {
  if (!level_head_fits(kind, level1, level2)) return -1;
  const int32_t table = selected_level_table();
  if (table < 0) return -1;
  uint8_t* head = record() + kLevelTables.at(table);
  store32(head, kLevelKind, kind);
  store32(head, kLevel1, level1);
  store32(head, kLevel2, level2);
  return 0;
}

// Zeros when no level table is selected.
void Lib_getlevels(int32_t* kind, int32_t* level1, int32_t* level2) {
  const int32_t table = selected_level_table();
  const uint8_t* head = table >= 0 ? record() + kLevelTables.at(table) : nullptr;
  *kind = head != nullptr ? load32(head, kLevelKind) : 0;
  *level1 = head != nullptr ? load32(head, kLevel1) : 0;
  *level2 = head != nullptr ? load32(head, kLevel2) : 0;
}

// ---- Area entries
int32_t Lib_setareaentry(int32_t entry, const AreaEntry* area) {
  if (!kAreas.holds(entry) || !area_fits(bytes_of(area))) return -1;
  return put_entry(kAreas, entry, area);
}
int32_t Lib_getareaentry(int32_t entry, AreaEntry* area) { return get_entry(kAreas, entry, area); }

int32_t Lib_setareaname(const char* text) { return set_area_text(kAreaName.offset, text); }
const char* Lib_getareaname(void) { return get_area_text(g_name_copy, kAreaName.offset); }
int32_t Lib_setareamem(int32_t kind, const char* text) {
  return set_area_text(kind == 0 ? kAreaGray.offset : kAreaBinary.offset, text);
}
const char* Lib_getareamem(int32_t kind) {
  return get_area_text(g_mem_copy, kind == 0 ? kAreaGray.offset : kAreaBinary.offset);
}
int32_t Lib_setareatext(const char* text) { return set_area_text(kAreaText.offset, text); }
const char* Lib_getareatext(void) { return get_area_text(g_text_copy, kAreaText.offset); }

int32_t Lib_setarealevel(int32_t level) {
  const int32_t entry = current_area();
  AreaEntry copy;
  if (Lib_getareaentry(entry, &copy) != 0) return -1;
  store32(bytes_of_copy(&copy), kAreaLevel, level);
  return Lib_setareaentry(entry, &copy);
}
// 0 while the current number names no entry.
int32_t Lib_getarealevel(void) {
  AreaEntry copy{};
  Lib_getareaentry(current_area(), &copy);
  return load32(bytes_of(&copy), kAreaLevel);
}

int32_t Lib_setarearect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  const Rect rect{x0, y0, x1, y1};
  if (!rect_fits(rect, Lib_memwidth, Lib_memheight)) return -1;
  const int32_t entry = current_area();
  AreaEntry copy;
  if (Lib_getareaentry(entry, &copy) != 0) return -1;
  store_rect(bytes_of_copy(&copy), kAreaRect, rect);
  return Lib_setareaentry(entry, &copy);
}
// Zeros while the current number names no entry.
void Lib_getarearect(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1) {
  AreaEntry copy{};
  Lib_getareaentry(current_area(), &copy);
  rect_out(load_rect(bytes_of(&copy), kAreaRect), x0, y0, x1, y1);
}

// Only the rectangle is checked: the other fields of the entry may still fail the whole-record check.
int32_t Lib_setarearectv(const int32_t* rect) {
  const Rect r{rect[0], rect[1], rect[2], rect[3]};
  if (!rect_fits(r, Lib_memwidth, Lib_memheight)) return -1;
  const int32_t entry = current_area();
  if (record() == nullptr || !kAreas.holds(entry)) return -1;
  store_rect(record() + kAreas.at(entry), kAreaRect, r);
  return 0;
}
// Zeros while the current number names no entry.
void Lib_getarearectv(int32_t* rect) {
  const int32_t entry = current_area();
  const Rect r =
      record() != nullptr && kAreas.holds(entry) ? load_rect(record() + kAreas.at(entry), kAreaRect) : Rect{};
  rect[0] = r.x0;
  rect[1] = r.y0;
  rect[2] = r.x1;
  rect[3] = r.y1;
}

// ---- Other tables
int32_t Lib_setslotentry(int32_t entry, const SlotEntry* slot) {
  if (!kSlots.holds(entry) || !slot_fits(bytes_of(slot))) return -1;
  return put_entry(kSlots, entry, slot);
}
int32_t Lib_getslotentry(int32_t entry, SlotEntry* slot) { return get_entry(kSlots, entry, slot); }
int32_t Lib_setlistentry(int32_t entry, const ListEntry* list) {
  if (!kLists.holds(entry) || !list_fits(bytes_of(list))) return -1;
  return put_entry(kLists, entry, list);
}
int32_t Lib_getlistentry(int32_t entry, ListEntry* list) { return get_entry(kLists, entry, list); }
int32_t Lib_setplainentry(int32_t entry, const PlainEntry* plain) { return put_entry(kPlains, entry, plain); }
int32_t Lib_getplainentry(int32_t entry, PlainEntry* plain) { return get_entry(kPlains, entry, plain); }

}  // extern "C"
