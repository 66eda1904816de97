// The accessors of single fields of the settings record: rectangles, free words, words with a range, the
// channel slots, the mode and target words and the record's own texts.
#include <cstdint>
#include <cstring>

#include "syslib/settings_layout.h"
#include "syslib/syslib.h"

using namespace syslib::settings;

namespace {

// A 0 from here can be a stored 0 or a missing record. Callers that must tell the two apart have
// to look at Lib_sysarea or at the result of a checked setter.
int32_t get_word(Field field) {
  const uint8_t* area = record();
  return area != nullptr ? load32(area, field.offset) : 0;
}

// Drops the value silently without a record. The routines built directly on it return nothing, so
// their callers learn of this only by reading the word back.
void put_word(Field field, int32_t value) {
  uint8_t* area = record();
  if (area != nullptr) store32(area, field.offset, value);
}

// 0 when the record is there and the word stored, -1 otherwise.
int32_t put_checked(Field field, int32_t value, bool accepted) {
  uint8_t* area = record();
  // Both tests come before the store, so a refused value leaves the earlier word in place.
  if (area == nullptr || !accepted) return -1;
  store32(area, field.offset, value);
  return 0;
}

// The limits arrive as functions, which lets the display and memory rectangles share this routine.
// The record is tested first, so without one rect_fits is not run at all.
int32_t set_rect(Field field, const Rect& rect, int32_t (*width)(void), int32_t (*height)(void)) {
  uint8_t* area = record();
  if (area == nullptr || !rect_fits(rect, width, height)) return -1;
  store_rect(area, field.offset, rect);
  return 0;
}

void get_rect(Field field, int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1) {
  const uint8_t* area = record();
  // Without a record the empty Rect supplies four zeros, so the caller gets the same answer as for
  // a stored all-zero rectangle.
  rect_out(area != nullptr ? load_rect(area, field.offset) : Rect{}, x0, y0, x1, y1);
}

// The offset word of the current channel's slot, or 0 when the channel word holds none of the ten
// channels (the system may have left any value there); nothing then is read or written.
uint32_t channel_slot(const uint8_t* area) {
  // The channel is read from the record on each call, so the last accepted Lib_setchan decides
  // which slot the offset and level accessors reach.
  const int32_t channel = load32(area, kChannel.offset);
  // Only used after a range test has passed, so a negative channel never enters the unsigned
  // arithmetic.
  const uint32_t c = static_cast<uint32_t>(channel);
  // Each slot takes 8 bytes. The bases are counted from channel 0, not from the first channel of
  // their group: channel 10 lies at kSlotHigh + 80, channel 11 at kSlotHigh + 88, and channel 4 at
  // kSlotMid + 32.
  if (channel == 10 || channel == 11) return kSlotHigh + 8 * c;
  if (within(channel, 4, 7)) return kSlotMid + 8 * c;
  if (within(channel, 0, 3)) return kSlotLow + 8 * c;
  // Since 0 stands for "no slot", no real slot may ever lie at offset 0 of the record.
  return 0;
}

// Takes a byte offset inside the slot: 0 for the channel offset, kSlotLevel for the level. A value
// in range is still refused with -1 when the channel word selects no slot.
int32_t set_channel_word(uint32_t word_in_slot, int32_t value, bool accepted) {
  uint8_t* area = record();
  if (area == nullptr || !accepted) return -1;
  const uint32_t slot = channel_slot(area);
  if (slot == 0) return -1;
  store32(area, slot + word_in_slot, value);
  return 0;
}

// Here 0 is ambiguous: it is also a valid offset and a valid level.
int32_t get_channel_word(uint32_t word_in_slot) {
  const uint8_t* area = record();
  if (area == nullptr) return 0;
  const uint32_t slot = channel_slot(area);
  return slot != 0 ? load32(area, slot + word_in_slot) : 0;
}

// 63 is not a target, although Lib_settextmem accepts it as a text memory.
bool is_target(int32_t value) {
  return within(value, 0, 62) || value == 100 || value == 101 || value == 102 || value == 110 || value == 111;
}

// A refused target is not ignored: the field becomes -1.
int32_t set_target(Field field, int32_t value) {
  uint8_t* area = record();
  if (area == nullptr) return -1;
  const bool accepted = is_target(value);
  // -1 is itself no target, so passing it stores -1 and reports a refusal.
  store32(area, field.offset, accepted ? value : -1);
  return accepted ? 0 : -1;
}

// The text's length is checked before anything is copied, so a refused text leaves the old one
// whole.
int32_t set_name(Field field, const char* text) {
  uint8_t* area = record();
  const int32_t length = short_text_length(text);
  if (area == nullptr || length < 0) return -1;
  // The added 1 copies the NUL as well. Bytes of a longer earlier text remain after it, unseen by
  // string readers.
  std::memcpy(area + field.offset, text, static_cast<size_t>(length) + 1);
  return 0;
}

// What a text getter answers while there is no record.
const char kNoText[] = "";

// Hands out the address inside the record, not a copy: a later set of the same field changes the
// text that the caller holds. The area text getters differ, as they return static copies.
const char* get_text(Field field) {
  const uint8_t* area = record();
  return area != nullptr ? reinterpret_cast<const char*>(area + field.offset) : kNoText;
}

}  // namespace

extern "C" {

// ---- Rectangles
int32_t Lib_setdisprect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  return set_rect(kDispRect, {x0, y0, x1, y1}, Lib_dispwidth, Lib_dispheight);
}
void Lib_getdisprect(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1) {
  get_rect(kDispRect, x0, y0, x1, y1);
}
int32_t Lib_setmemrect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  return set_rect(kMemRect, {x0, y0, x1, y1}, Lib_memwidth, Lib_memheight);
}
void Lib_getmemrect(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1) {
  get_rect(kMemRect, x0, y0, x1, y1);
}

// ---- Single words without check
void Lib_setgen1(int32_t value) { put_word(kGen1, value); }
void Lib_setgen2(int32_t value) { put_word(kGen2, value); }
void Lib_setgen3(int32_t value) { put_word(kGen3, value); }
void Lib_setgen4(int32_t value) { put_word(kGen4, value); }
void Lib_setgen5(int32_t value) { put_word(kGen5, value); }
void Lib_setgen6(int32_t value) { put_word(kGen6, value); }
void Lib_setgen7(int32_t value) { put_word(kGen7, value); }
int32_t Lib_getgen1(void) { return get_word(kGen1); }
int32_t Lib_getgen2(void) { return get_word(kGen2); }
int32_t Lib_getgen3(void) { return get_word(kGen3); }
int32_t Lib_getgen4(void) { return get_word(kGen4); }
int32_t Lib_getgen5(void) { return get_word(kGen5); }
int32_t Lib_getgen6(void) { return get_word(kGen6); }
int32_t Lib_getgen7(void) { return get_word(kGen7); }
// With the value always accepted, -1 can only mean that there is no record; the gen setters give
// no such sign.
int32_t Lib_settag1(int32_t value) { return put_checked(kTag1, value, true); }
int32_t Lib_settag2(int32_t value) { return put_checked(kTag2, value, true); }
int32_t Lib_gettag1(void) { return get_word(kTag1); }
int32_t Lib_gettag2(void) { return get_word(kTag2); }

// ---- Single words with a range
int32_t Lib_setchan(int32_t value) {
  // Must admit the same channels as channel_slot. One accepted here but unknown there would make
  // each offset and level call fail.
  return put_checked(kChannel, value, within(value, 0, 7) || value == 10 || value == 11);
}
int32_t Lib_getchan(void) { return get_word(kChannel); }
// Selects the port whose record Lib_setbaud and the other port word accessors then change.
int32_t Lib_setport(int32_t value) { return put_checked(kPortNo, value, within(value, 0, 1)); }
int32_t Lib_getport(void) { return get_word(kPortNo); }
int32_t Lib_setsize1(int32_t value) { return put_checked(kSize1, value, within(value, 8, 63)); }
int32_t Lib_getsize1(void) { return get_word(kSize1); }
int32_t Lib_setsize2(int32_t value) { return put_checked(kSize2, value, within(value, 8, 63)); }
int32_t Lib_getsize2(void) { return get_word(kSize2); }
int32_t Lib_setsize3(int32_t value) { return put_checked(kSize3, value, within(value, 2, 63)); }
int32_t Lib_getsize3(void) { return get_word(kSize3); }
int32_t Lib_settextmem(int32_t value) { return put_checked(kTextMem, value, within(value, 0, 63)); }
int32_t Lib_gettextmem(void) { return get_word(kTextMem); }
int32_t Lib_setflag(int32_t value) { return put_checked(kFlag, value, within(value, 0, 1)); }
int32_t Lib_getflag(void) { return get_word(kFlag); }
// Uses the bounds of the area table itself, so an accepted number names an entry that the area
// shortcuts can reach.
int32_t Lib_setareano(int32_t value) { return put_checked(kAreaNo, value, kAreas.holds(value)); }
int32_t Lib_getareano(void) { return get_word(kAreaNo); }
int32_t Lib_setcount1(int32_t value) { return put_checked(kCount1, value, within(value, 1, 16)); }
int32_t Lib_getcount1(void) { return get_word(kCount1); }
int32_t Lib_setcount2(int32_t value) { return put_checked(kCount2, value, within(value, 1, 16)); }
int32_t Lib_getcount2(void) { return get_word(kCount2); }
int32_t Lib_setslotno(int32_t value) { return put_checked(kSlotNo, value, kSlots.holds(value)); }
int32_t Lib_getslotno(void) { return get_word(kSlotNo); }
int32_t Lib_setparam1(int32_t value) {
  return put_checked(kParam1, value, within_unsigned(value, 200, 32000));
}
int32_t Lib_getparam1(void) { return get_word(kParam1); }
int32_t Lib_setparam2(int32_t value) {
  return put_checked(kParam2, value, within_unsigned(value, 500, 32000));
}
int32_t Lib_getparam2(void) { return get_word(kParam2); }
int32_t Lib_setparam3(int32_t value) {
  return put_checked(kParam3, value, within_unsigned(value, 8000, 32000000));
}
int32_t Lib_getparam3(void) { return get_word(kParam3); }
int32_t Lib_setlistno(int32_t value) { return put_checked(kListNo, value, kLists.holds(value)); }
int32_t Lib_getlistno(void) { return get_word(kListNo); }
// Has no upper bound and is not compared with the size of the list table.
int32_t Lib_setlistcount(int32_t value) { return put_checked(kListCount, value, value >= 0); }
int32_t Lib_getlistcount(void) { return get_word(kListCount); }

// ---- Fields with their own rules
int32_t Lib_setchanoffset(int32_t value) { return set_channel_word(0, value, within(value, -127, 127)); }
int32_t Lib_getchanoffset(void) { return get_channel_word(0); }
int32_t Lib_setchanlevel(int32_t value) { return set_channel_word(kSlotLevel, value, within(value, 0, 255)); }
int32_t Lib_getchanlevel(void) { return get_channel_word(kSlotLevel); }

// Ignores a value out of range without any sign to the caller.
void Lib_setmode(int32_t value) {
  if (within(value, 0, 2)) put_word(kMode, value);
}
// Writes the same word as Lib_setmode but also takes 3, so Lib_getmode can return a mode that
// Lib_setmode would refuse.
void Lib_setmodex(int32_t value) {
  if (within(value, 0, 3)) put_word(kMode, value);
}
int32_t Lib_getmode(void) { return get_word(kMode); }

int32_t Lib_settarget(int32_t value) { return set_target(kTarget, value); }
int32_t Lib_gettarget(void) { return get_word(kTarget); }
int32_t Lib_settexttarget(int32_t value) {
  const int32_t result = set_target(kTextTarget, value);
  // A target that is a memory number also becomes the text memory: 5 sets both words, 101 only the
  // target, and 63 turns the target into -1 and leaves the text memory alone. Lib_settextmem does
  // not update the target in return, so the two can differ.
  if (result == 0 && within(value, 0, 62)) put_word(kTextMem, value);
  return result;
}
int32_t Lib_gettexttarget(void) { return get_word(kTextTarget); }

// Refuses every value and stores nothing, so the word can only be read here.
int32_t Lib_setcount3(int32_t) { return -1; }
int32_t Lib_getcount3(void) { return get_word(kCount3); }

int32_t Lib_setname1(const char* text) { return set_name(kName1, text); }
int32_t Lib_setname2(const char* text) { return set_name(kName2, text); }
const char* Lib_getname1(void) { return get_text(kName1); }
const char* Lib_getname2(void) { return get_text(kName2); }

void Lib_setinitial(const char* text) {
  uint8_t* area = record();
  // Keeps the first byte alone: "abc" stores 'a', and an empty text stores the NUL. The text is
  // not tested, so it must not be null.
  if (area != nullptr) area[kInitial.offset] = static_cast<uint8_t>(text[0]);
}
const char* Lib_getinitial(void) { return get_text(kInitial); }

}  // extern "C"
