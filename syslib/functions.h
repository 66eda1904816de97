// The numbers of the system's functions that the service routines call, one flat list per family in
// ascending order. A gap in the numbers is a gap in the list.
#ifndef SYSLIB_FUNCTIONS_H
#define SYSLIB_FUNCTIONS_H

#include <cstdint>

namespace syslib::user {

// 0..3
inline constexpr int32_t kU0 = 0;
// A number given to user_call, user_w0 or user_ev lands in word 0 of the parameter block, with the
// arguments from word 1 on.
inline constexpr int32_t kLang = 1;
inline constexpr int32_t kWorkarea = 2;
inline constexpr int32_t kU3 = 3;
// 150..157
inline constexpr int32_t kU150 = 150;
inline constexpr int32_t kU151 = 151;
inline constexpr int32_t kU152 = 152;
inline constexpr int32_t kU153 = 153;
inline constexpr int32_t kU154 = 154;
inline constexpr int32_t kU155 = 155;
inline constexpr int32_t kU156 = 156;
inline constexpr int32_t kSysversion = 157;
// 200..216
inline constexpr int32_t kPlaneenable = 200;
// 201 and 210 to 214 are also numbers of the ilvo family. Only the gate tells the calls apart, and
// as both lists are plain int32_t the compiler does not notice a number sent through the wrong
// one.
inline constexpr int32_t kU201 = 201;
inline constexpr int32_t kU202 = 202;
inline constexpr int32_t kU203 = 203;
inline constexpr int32_t kU204 = 204;
inline constexpr int32_t kU205 = 205;
// The values are written out because they do not run on: 205 is followed by 207, then 210.
// Counting up from the first would shift the later ones onto other functions.
inline constexpr int32_t kU207 = 207;
inline constexpr int32_t kU210 = 210;
inline constexpr int32_t kPlaneselect = 211;
inline constexpr int32_t kU212 = 212;
inline constexpr int32_t kU213 = 213;
inline constexpr int32_t kU214 = 214;
inline constexpr int32_t kU215 = 215;
inline constexpr int32_t kU216 = 216;
// 302..328
inline constexpr int32_t kU302 = 302;
inline constexpr int32_t kU303 = 303;
inline constexpr int32_t kU305 = 305;
inline constexpr int32_t kU306 = 306;
inline constexpr int32_t kU307 = 307;
inline constexpr int32_t kU308 = 308;
inline constexpr int32_t kU312 = 312;
inline constexpr int32_t kU313 = 313;
inline constexpr int32_t kU314 = 314;
inline constexpr int32_t kU315 = 315;
inline constexpr int32_t kU316 = 316;
inline constexpr int32_t kMemwidth = 317;
inline constexpr int32_t kMemheight = 318;
// Shares its value with ilvo::kI320, so the constant has to go with a user_ helper; through
// ilvo_call the same 320 would reach the other family's entry.
inline constexpr int32_t kWorkalloc = 320;
inline constexpr int32_t kWorkfree = 321;
inline constexpr int32_t kU322 = 322;
inline constexpr int32_t kU323 = 323;
inline constexpr int32_t kU324 = 324;
inline constexpr int32_t kU325 = 325;
inline constexpr int32_t kDispwidth = 326;
inline constexpr int32_t kDispheight = 327;
inline constexpr int32_t kU328 = 328;
// 352..367
inline constexpr int32_t kDot = 352;
inline constexpr int32_t kLine = 354;
inline constexpr int32_t kU356 = 356;
inline constexpr int32_t kCircle = 358;
inline constexpr int32_t kFillrect = 359;
inline constexpr int32_t kU361 = 361;
inline constexpr int32_t kU363 = 363;
inline constexpr int32_t kU365 = 365;
inline constexpr int32_t kSegment = 366;
inline constexpr int32_t kU367 = 367;
// 400..412
inline constexpr int32_t kU400 = 400;
// From 400 on no number is shared with the ilvo list, which ends at 399.
inline constexpr int32_t kU401 = 401;
inline constexpr int32_t kMemtext = 402;
inline constexpr int32_t kText = 403;
inline constexpr int32_t kU405 = 405;
inline constexpr int32_t kU406 = 406;
inline constexpr int32_t kU407 = 407;
inline constexpr int32_t kU412 = 412;
// 454, 455
inline constexpr int32_t kU454 = 454;
inline constexpr int32_t kU455 = 455;
// 550..567
inline constexpr int32_t kU550 = 550;
inline constexpr int32_t kU551 = 551;
inline constexpr int32_t kU552 = 552;
inline constexpr int32_t kU553 = 553;
inline constexpr int32_t kTextopen = 560;
inline constexpr int32_t kTextclose = 561;
inline constexpr int32_t kU562 = 562;
inline constexpr int32_t kPutchar = 563;
inline constexpr int32_t kU564 = 564;
inline constexpr int32_t kU565 = 565;
inline constexpr int32_t kU566 = 566;
inline constexpr int32_t kTextstate = 567;
// 597, 598
inline constexpr int32_t kU597 = 597;
inline constexpr int32_t kU598 = 598;
// 800..809
inline constexpr int32_t kU800 = 800;
inline constexpr int32_t kU801 = 801;
inline constexpr int32_t kU802 = 802;
inline constexpr int32_t kU803 = 803;
inline constexpr int32_t kU804 = 804;
inline constexpr int32_t kU805 = 805;
inline constexpr int32_t kU806 = 806;
inline constexpr int32_t kTickcount = 807;
inline constexpr int32_t kU808 = 808;
inline constexpr int32_t kU809 = 809;
// 1000..1079
inline constexpr int32_t kU1000 = 1000;
inline constexpr int32_t kU1001 = 1001;
inline constexpr int32_t kU1002 = 1002;
inline constexpr int32_t kU1003 = 1003;
inline constexpr int32_t kU1004 = 1004;
inline constexpr int32_t kU1005 = 1005;
inline constexpr int32_t kMouse = 1006;
inline constexpr int32_t kU1007 = 1007;
inline constexpr int32_t kCursorinit = 1010;
inline constexpr int32_t kCursoron = 1011;
inline constexpr int32_t kCursoroff = 1012;
inline constexpr int32_t kCursormove = 1013;
inline constexpr int32_t kU1014 = 1014;
inline constexpr int32_t kCursorstate = 1015;
inline constexpr int32_t kU1016 = 1016;
inline constexpr int32_t kU1017 = 1017;
inline constexpr int32_t kU1018 = 1018;
inline constexpr int32_t kU1020 = 1020;
inline constexpr int32_t kU1021 = 1021;
inline constexpr int32_t kU1022 = 1022;
inline constexpr int32_t kU1023 = 1023;
inline constexpr int32_t kU1024 = 1024;
inline constexpr int32_t kU1025 = 1025;
inline constexpr int32_t kU1026 = 1026;
inline constexpr int32_t kU1027 = 1027;
inline constexpr int32_t kU1028 = 1028;
inline constexpr int32_t kU1029 = 1029;
inline constexpr int32_t kU1030 = 1030;
inline constexpr int32_t kU1031 = 1031;
inline constexpr int32_t kU1032 = 1032;
inline constexpr int32_t kU1033 = 1033;
inline constexpr int32_t kU1034 = 1034;
// The thousands come in short runs: 1034 is followed by 1040, 1043 by 1050, 1053 by 1060. A loop
// over the whole range would send numbers that have no constant here.
inline constexpr int32_t kU1040 = 1040;
inline constexpr int32_t kU1041 = 1041;
inline constexpr int32_t kU1042 = 1042;
inline constexpr int32_t kU1043 = 1043;
inline constexpr int32_t kU1050 = 1050;
inline constexpr int32_t kU1051 = 1051;
inline constexpr int32_t kU1052 = 1052;
inline constexpr int32_t kU1053 = 1053;
inline constexpr int32_t kU1060 = 1060;
inline constexpr int32_t kButtonsize = 1061;
inline constexpr int32_t kU1062 = 1062;
inline constexpr int32_t kU1063 = 1063;
inline constexpr int32_t kU1064 = 1064;
inline constexpr int32_t kButton = 1065;
inline constexpr int32_t kU1066 = 1066;
inline constexpr int32_t kU1067 = 1067;
inline constexpr int32_t kU1068 = 1068;
inline constexpr int32_t kU1069 = 1069;
inline constexpr int32_t kU1070 = 1070;
inline constexpr int32_t kMsgbox = 1071;
inline constexpr int32_t kU1072 = 1072;
inline constexpr int32_t kU1073 = 1073;
inline constexpr int32_t kCursorpos = 1074;
inline constexpr int32_t kU1075 = 1075;
inline constexpr int32_t kU1076 = 1076;
inline constexpr int32_t kU1077 = 1077;
inline constexpr int32_t kU1078 = 1078;
inline constexpr int32_t kU1079 = 1079;

}  // namespace syslib::user

namespace syslib::ilvo {

// Word 1 of a setting's call: store the value that follows, or read it back into word 2.
inline constexpr int32_t kSet = 0;
// Lib_i2get, for example, sends 2 in word 0 and 1 in word 1, then returns word 2 of the block
// after the call.
inline constexpr int32_t kGet = 1;

// 0..98, settings
inline constexpr int32_t kI0 = 0;
// kI0 and kI1 have the same values as kSet and kGet, so only the order of arguments separates
// them: the function number goes first, into word 0, and the set/get word second, into word 1.
inline constexpr int32_t kI1 = 1;
inline constexpr int32_t kI2 = 2;
inline constexpr int32_t kI3 = 3;
// The exception among the readings: Lib_i4get(7) sends the words 4, 1, 7, 0, so word 2 carries an
// argument in, and the result is the gate's return value instead of word 2.
inline constexpr int32_t kI4 = 4;
// Reached under two pairs of names; the alt routines call the plain ones, so a change to those
// shows in both.
inline constexpr int32_t kI6 = 6;
inline constexpr int32_t kI9 = 9;
// For 10, 20, 21 and 98 the set routine returns the gate's own value, not word 0 as most other
// settings do; their get routines still return word 2.
inline constexpr int32_t kI10 = 10;
inline constexpr int32_t kI20 = 20;
// Any nonzero flag is sent as 0 and zero as 1: Lib_i21set(5) sends the words 21, 0, 0. Lib_i21get
// hands back word 2 as it stands.
inline constexpr int32_t kI21 = 21;
inline constexpr int32_t kI22 = 22;
inline constexpr int32_t kI23 = 23;
// 50 and 51 hold two values: Lib_i50set(3, 4) sends 50, 0, 3, 4. Reading them writes through both
// pointers without a check, so neither may be null.
inline constexpr int32_t kI50 = 50;
inline constexpr int32_t kI51 = 51;
inline constexpr int32_t kI98 = 98;
// 201..252
inline constexpr int32_t kI201 = 201;
// No set/get word in this range; the first argument takes word 1, so Lib_i208(5, 6, 7) sends 208,
// 5, 6, 7.
inline constexpr int32_t kI208 = 208;
inline constexpr int32_t kI210 = 210;
inline constexpr int32_t kI211 = 211;
inline constexpr int32_t kI212 = 212;
inline constexpr int32_t kI213 = 213;
// Serves two routines: Lib_i214a(a, b, c, d) sends the same block as Lib_i214(2, a, b, c, d).
inline constexpr int32_t kI214 = 214;
inline constexpr int32_t kI220 = 220;
inline constexpr int32_t kI221 = 221;
inline constexpr int32_t kI222 = 222;
inline constexpr int32_t kI223 = 223;
// Lib_i230(1, 2, 3, 4, 5, 6) sends 230, 3, 4, 5, 6.
inline constexpr int32_t kI230 = 230;
inline constexpr int32_t kI240 = 240;
// 250 and 251 return the gate's value, while 252 goes back to word 0.
inline constexpr int32_t kI250 = 250;
inline constexpr int32_t kI251 = 251;
inline constexpr int32_t kI252 = 252;
// 300..399
inline constexpr int32_t kI300 = 300;
inline constexpr int32_t kI310 = 310;
// Four routines share this number, told apart by 0 to 3 in word 2. For 0 and 1 the answer comes
// back in word 2 as well, over the selector.
inline constexpr int32_t kI311 = 311;
// Selected like 311, but selector 0 takes a value in, cut to its low byte: 300 goes as 44.
inline constexpr int32_t kI312 = 312;
// The result is read from word 1, unlike the settings, which answer in word 2.
inline constexpr int32_t kI320 = 320;
inline constexpr int32_t kI321 = 321;
inline constexpr int32_t kI330 = 330;
// Word 1 carries the address of the caller's record, which must have room for the 124 bytes the
// system writes.
inline constexpr int32_t kI399 = 399;

}  // namespace syslib::ilvo

#endif
