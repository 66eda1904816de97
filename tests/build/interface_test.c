/* The library's programming interface as a C application sees it. Every routine is taken by its name
 * into a field of the exact type that the routine is written with, so a routine that is missing, renamed
 * or declared with other argument or result types, or a header that stops compiling as C, fails the
 * build of this file (warnings are errors here); the table's fields keep every address, so a routine that
 * is declared but defined nowhere fails the link. The records' layouts are fixed at compile time. The run
 * then drives a few routines from C through a double of the system bound in C: variable arguments as a
 * C caller passes them, the ellipse fit and the matrix kit on work memory, the console's calls. */
#include <math.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "app/app.h"
#include "fit/fit.h"
#include "syslib/startup/startup.h"
#include "syslib/syslib.h"
#include "text/format.h"
#include "text/text.h"

/* ---- every routine: result type, name, argument types */

#define INTERFACE(X) \
  /* syslib/syslib.h: the six entries of the system library */ \
  X(int32_t, DLL_Initialize2, \
    (SysHostRoutine, SysHostRoutine, SysHostRoutine, SysHostRoutine, SysHostRoutine, SysHostRoutine, \
     SysHostRoutine, SysHostRoutine, SysHostRoutine)) \
  X(int32_t, DLL_InitSystem, (void)) \
  X(int32_t, DLL_FinishSystem, (int32_t)) \
  X(int32_t, DLL_UserCallBaseFunction, (ParamBlock*)) \
  X(int32_t, DLL_IlvoCallBaseFunction, (ParamBlock*)) \
  X(int32_t, DLL_IlvoExtendCallBaseFunction, (ParamBlock*)) \
  /* syslib/startup/startup.h: start-up and the application entry */ \
  X(int32_t, AppMain, (int32_t, char**)) \
  X(int32_t, Lib_mmxcheck, (void)) \
  X(void, Lib_startup, (void)) \
  /* syslib/user.h: service routines of the user family */ \
  X(int32_t, Lib_u0, (int32_t)) \
  X(int32_t, Lib_lang, (void)) \
  X(SystemWorkArea*, Lib_workarea, (void)) \
  X(int32_t, Lib_u3, (void)) \
  X(int32_t, Lib_u150, (void)) \
  X(int32_t, Lib_u151, (void)) \
  X(int32_t, Lib_u152, (void)) \
  X(void, Lib_u153, (int32_t)) \
  X(int32_t, Lib_u154, (int32_t)) \
  X(int32_t, Lib_u155, (int32_t)) \
  X(int32_t, Lib_u156, (int32_t)) \
  X(int32_t, Lib_sysversion, (void)) \
  X(int32_t, Lib_planeenable, (int32_t)) \
  X(int32_t, Lib_u201, (int32_t, int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_u202a, (int32_t)) \
  X(int32_t, Lib_u202b, (int32_t, int32_t)) \
  X(int32_t, Lib_u203, (int32_t)) \
  X(int32_t, Lib_u204, (int32_t)) \
  X(int32_t, Lib_u205, (int32_t)) \
  X(int32_t, Lib_u207, (int32_t)) \
  X(int32_t, Lib_u210, (int32_t, int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_planeselect, (int32_t)) \
  X(int32_t, Lib_u212, (int32_t)) \
  X(int32_t, Lib_u213, (void)) \
  X(int32_t, Lib_u214, (int32_t, int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_u215, (int32_t, int32_t)) \
  X(int32_t, Lib_u216, (int32_t)) \
  X(uint8_t*, Lib_u302, (int32_t)) \
  X(int32_t, Lib_u303, (int32_t)) \
  X(int32_t, Lib_u305, (void)) \
  X(int32_t, Lib_u306, (int32_t)) \
  X(int32_t, Lib_u307, (void)) \
  X(int32_t, Lib_u308, (int32_t)) \
  X(int32_t, Lib_u312, (void)) \
  X(int32_t, Lib_u313, (void)) \
  X(int32_t, Lib_u314, (int32_t)) \
  X(int32_t, Lib_u315, (int32_t)) \
  X(int32_t, Lib_u316, (int32_t)) \
  X(int32_t, Lib_memwidth, (void)) \
  X(int32_t, Lib_memwidthalt, (void)) \
  X(int32_t, Lib_memheight, (void)) \
  X(int32_t, Lib_memheightalt, (void)) \
  X(void*, Lib_workalloc, (int32_t)) \
  X(void*, Lib_workallocalt, (int32_t)) \
  X(int32_t, Lib_workfree, (void*)) \
  X(int32_t, Lib_workfreealt, (void*)) \
  X(int32_t, Lib_u322, (int32_t)) \
  X(int32_t, Lib_u323, (int32_t)) \
  X(int32_t, Lib_u324, (void)) \
  X(int32_t, Lib_u325, (void)) \
  X(int32_t, Lib_dispwidth, (void)) \
  X(int32_t, Lib_dispheight, (void)) \
  X(int32_t, Lib_u328, (void)) \
  X(int32_t, Lib_dot, (int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_line, (int32_t, int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_u354, (int32_t, int32_t, int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_linealt, (int32_t, int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_u354a, (int32_t, int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_u356, (int32_t, int32_t, int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_u356a, (int32_t, int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_u356b, (int32_t, int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_circle, (int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_u358a, (int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_u358b, (int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_fillscreen, (int32_t, int32_t)) \
  X(void, Lib_clearplanes, (int32_t)) \
  X(int32_t, Lib_u359, (int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_u361, (int32_t, int32_t, int32_t, int32_t, int32_t, void*)) \
  X(int32_t, Lib_u363, (int32_t, int32_t, int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_u365, (void*)) \
  X(int32_t, Lib_segment, (int32_t, int32_t, int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_u367, (int32_t)) \
  X(int32_t, Lib_u400, (int32_t)) \
  X(int32_t, Lib_u401, (void)) \
  X(int32_t, Lib_memtext, (int32_t, int32_t, int32_t, int32_t, int32_t, const char*)) \
  X(int32_t, Lib_text, (int32_t, int32_t, const char*)) \
  X(int32_t, Lib_u405, (int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_u406, (int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_u407, (int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_u412, (int32_t)) \
  X(int32_t, Lib_u454, (int32_t)) \
  X(int32_t, Lib_u455, (int32_t)) \
  X(int32_t, Lib_u550, (int32_t)) \
  X(int32_t, Lib_u551, (void)) \
  X(int32_t, Lib_u552, (int32_t)) \
  X(int32_t, Lib_u553, (void)) \
  X(int32_t, Lib_textopen, (void)) \
  X(int32_t, Lib_textclose, (void)) \
  X(int32_t, Lib_u562, (void)) \
  X(int32_t, Lib_putchar, (int32_t)) \
  X(int32_t, Lib_u564, (int32_t)) \
  X(int32_t, Lib_u565, (int32_t)) \
  X(int32_t, Lib_u566, (int32_t, int32_t)) \
  X(int32_t, Lib_textstate, (int32_t)) \
  X(int32_t, Lib_u597, (void)) \
  X(int32_t, Lib_u598, (void)) \
  X(int32_t, Lib_u800, (void)) \
  X(int32_t, Lib_u801, (void)) \
  X(int32_t, Lib_u802, (int32_t, int32_t)) \
  X(int32_t, Lib_u803, (int32_t)) \
  X(int32_t, Lib_u804, (int32_t)) \
  X(int32_t, Lib_u805, (void)) \
  X(int32_t, Lib_u806, (void)) \
  X(int32_t, Lib_u806alt, (void)) \
  X(int32_t, Lib_tickcount, (void)) \
  X(int32_t, Lib_u808, (int32_t, int32_t)) \
  X(int32_t, Lib_u809, (int32_t)) \
  X(int32_t, Lib_u1000, (void)) \
  X(int32_t, Lib_u1001, (int32_t, int32_t)) \
  X(int32_t, Lib_u1002, (void)) \
  X(int32_t, Lib_u1003, (void)) \
  X(int32_t, Lib_u1004, (void)) \
  X(int32_t, Lib_u1005, (int32_t, int32_t)) \
  X(int32_t, Lib_mouse, (int32_t*, int32_t*)) \
  X(int32_t, Lib_u1007, (int32_t, int32_t)) \
  X(int32_t, Lib_cursorinit, (void)) \
  X(int32_t, Lib_cursoron, (int32_t, int32_t)) \
  X(int32_t, Lib_cursoroff, (void)) \
  X(int32_t, Lib_cursormove, (int32_t, int32_t)) \
  X(int32_t, Lib_u1014, (int32_t)) \
  X(int32_t, Lib_cursorstate, (void)) \
  X(int32_t, Lib_u1016, (int32_t, int32_t)) \
  X(int32_t, Lib_u1017, (int32_t, int32_t)) \
  X(int32_t, Lib_u1018, (int32_t)) \
  X(int32_t, Lib_u1020, (void)) \
  X(int32_t, Lib_u1021, (int32_t)) \
  X(int32_t, Lib_u1022, (int32_t, int32_t, int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_u1023, (int32_t, int32_t, int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_u1024, (int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_u1025, (int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_u1026, (int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_u1027, (int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_u1028, (int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_u1029, (int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_u1030, (int32_t, char*)) \
  X(int32_t, Lib_u1031, \
    (int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_u1032, \
    (int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, \
     int32_t, int32_t)) \
  X(int32_t, Lib_u1033, \
    (int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_u1034, \
    (int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, \
     int32_t)) \
  X(int32_t, Lib_u1040, (int32_t)) \
  X(int32_t, Lib_u1041, (int32_t)) \
  X(int32_t, Lib_u1042, (int32_t)) \
  X(int32_t, Lib_u1043, (int32_t)) \
  X(int32_t, Lib_u1050, (int32_t)) \
  X(int32_t, Lib_u1051, (int32_t, char*)) \
  X(int32_t, Lib_u1052, (int32_t, int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_u1053, (int32_t, int32_t, int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_u1060, (int32_t, int32_t)) \
  X(int32_t, Lib_buttonsize, (int32_t, int32_t*, int32_t*)) \
  X(int32_t, Lib_u1062, (int32_t)) \
  X(int32_t, Lib_u1063, (int32_t)) \
  X(int32_t, Lib_u1064, (void)) \
  X(int32_t, Lib_button, (int32_t, int32_t, const char*, int32_t)) \
  X(int32_t, Lib_u1066, (int32_t, int32_t, int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_u1067, (int32_t, int32_t)) \
  X(int32_t, Lib_u1068, (int32_t)) \
  X(int32_t, Lib_u1069, (void)) \
  X(int32_t, Lib_u1070, (void)) \
  X(int32_t, Lib_msgbox, (int32_t, int32_t, const char*, const char*)) \
  X(int32_t, Lib_u1072, (int32_t, int32_t, int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_u1073, (int32_t, int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_cursorpos, (int32_t*, int32_t*)) \
  X(int32_t, Lib_u1075, (int32_t, int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_u1076, (int32_t, int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_u1077, (int32_t)) \
  X(int32_t, Lib_u1078, (int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_u1079, (int32_t, int32_t, int32_t, int32_t)) \
  /* syslib/ilvo.h: service routines of the second family */ \
  X(int32_t, Lib_i0set, (int32_t)) \
  X(int32_t, Lib_i0get, (void)) \
  X(int32_t, Lib_i1set, (int32_t)) \
  X(int32_t, Lib_i1get, (void)) \
  X(int32_t, Lib_i2set, (int32_t)) \
  X(int32_t, Lib_i2get, (void)) \
  X(int32_t, Lib_i3set, (int32_t)) \
  X(int32_t, Lib_i3get, (void)) \
  X(int32_t, Lib_i4set, (int32_t, int32_t)) \
  X(int32_t, Lib_i4get, (int32_t)) \
  X(int32_t, Lib_i6set, (int32_t)) \
  X(int32_t, Lib_i6get, (void)) \
  X(int32_t, Lib_i6setalt, (int32_t)) \
  X(int32_t, Lib_i6getalt, (void)) \
  X(int32_t, Lib_i9, (void)) \
  X(int32_t, Lib_i10set, (int32_t)) \
  X(int32_t, Lib_i10get, (void)) \
  X(int32_t, Lib_i20set, (int32_t)) \
  X(int32_t, Lib_i20get, (void)) \
  X(int32_t, Lib_i21set, (int32_t)) \
  X(int32_t, Lib_i21get, (void)) \
  X(int32_t, Lib_i22set, (int32_t)) \
  X(int32_t, Lib_i22get, (void)) \
  X(int32_t, Lib_i23set, (int32_t)) \
  X(int32_t, Lib_i23get, (void)) \
  X(int32_t, Lib_i50set, (int32_t, int32_t)) \
  X(int32_t, Lib_i50get, (int32_t*, int32_t*)) \
  X(int32_t, Lib_i51set, (int32_t, int32_t)) \
  X(int32_t, Lib_i51get, (int32_t*, int32_t*)) \
  X(int32_t, Lib_i98set, (int32_t)) \
  X(int32_t, Lib_i98get, (void)) \
  X(int32_t, Lib_i201, (int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, const char*)) \
  X(int32_t, Lib_i208, (int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_i210, (int32_t, int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_i211, (int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_i212, (int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_i213, (int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_i214, (int32_t, int32_t, int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_i214a, (int32_t, int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_i220, (int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_i221, (int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_i222, (int32_t)) \
  X(int32_t, Lib_i223, (int32_t, int32_t, int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_i230, (int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_i240, (int32_t, int32_t, int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_i250, (int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_i251, (int32_t)) \
  X(int32_t, Lib_i252, (int32_t, int32_t)) \
  X(void, Lib_i300, (int32_t*, int32_t*, int32_t*, int32_t*)) \
  X(int32_t, Lib_i310, (int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_i311a, (int32_t, uint8_t*)) \
  X(int32_t, Lib_i311b, (int32_t, int32_t*)) \
  X(int32_t, Lib_i311c, (int32_t)) \
  X(int32_t, Lib_i311d, (int32_t)) \
  X(int32_t, Lib_i312a, (int32_t, int32_t)) \
  X(int32_t, Lib_i312b, (int32_t, int32_t*)) \
  X(int32_t, Lib_i312c, (int32_t)) \
  X(int32_t, Lib_i312d, (int32_t)) \
  X(int32_t, Lib_i320, (void)) \
  X(int32_t, Lib_i321, (int32_t)) \
  X(int32_t, Lib_i330, (int32_t)) \
  X(int32_t, Lib_i399, (void*)) \
  /* syslib/settings.h: accessors of the settings record */ \
  X(int32_t, Lib_setdisprect, (int32_t, int32_t, int32_t, int32_t)) \
  X(void, Lib_getdisprect, (int32_t*, int32_t*, int32_t*, int32_t*)) \
  X(int32_t, Lib_setmemrect, (int32_t, int32_t, int32_t, int32_t)) \
  X(void, Lib_getmemrect, (int32_t*, int32_t*, int32_t*, int32_t*)) \
  X(void, Lib_setgen1, (int32_t)) \
  X(void, Lib_setgen2, (int32_t)) \
  X(void, Lib_setgen3, (int32_t)) \
  X(void, Lib_setgen4, (int32_t)) \
  X(void, Lib_setgen5, (int32_t)) \
  X(void, Lib_setgen6, (int32_t)) \
  X(void, Lib_setgen7, (int32_t)) \
  X(int32_t, Lib_getgen1, (void)) \
  X(int32_t, Lib_getgen2, (void)) \
  X(int32_t, Lib_getgen3, (void)) \
  X(int32_t, Lib_getgen4, (void)) \
  X(int32_t, Lib_getgen5, (void)) \
  X(int32_t, Lib_getgen6, (void)) \
  X(int32_t, Lib_getgen7, (void)) \
  X(int32_t, Lib_settag1, (int32_t)) \
  X(int32_t, Lib_settag2, (int32_t)) \
  X(int32_t, Lib_gettag1, (void)) \
  X(int32_t, Lib_gettag2, (void)) \
  X(int32_t, Lib_setchan, (int32_t)) \
  X(int32_t, Lib_getchan, (void)) \
  X(int32_t, Lib_setport, (int32_t)) \
  X(int32_t, Lib_getport, (void)) \
  X(int32_t, Lib_setsize1, (int32_t)) \
  X(int32_t, Lib_getsize1, (void)) \
  X(int32_t, Lib_setsize2, (int32_t)) \
  X(int32_t, Lib_getsize2, (void)) \
  X(int32_t, Lib_setsize3, (int32_t)) \
  X(int32_t, Lib_getsize3, (void)) \
  X(int32_t, Lib_settextmem, (int32_t)) \
  X(int32_t, Lib_gettextmem, (void)) \
  X(int32_t, Lib_setflag, (int32_t)) \
  X(int32_t, Lib_getflag, (void)) \
  X(int32_t, Lib_setareano, (int32_t)) \
  X(int32_t, Lib_getareano, (void)) \
  X(int32_t, Lib_setcount1, (int32_t)) \
  X(int32_t, Lib_getcount1, (void)) \
  X(int32_t, Lib_setcount2, (int32_t)) \
  X(int32_t, Lib_getcount2, (void)) \
  X(int32_t, Lib_setslotno, (int32_t)) \
  X(int32_t, Lib_getslotno, (void)) \
  X(int32_t, Lib_setparam1, (int32_t)) \
  X(int32_t, Lib_getparam1, (void)) \
  X(int32_t, Lib_setparam2, (int32_t)) \
  X(int32_t, Lib_getparam2, (void)) \
  X(int32_t, Lib_setparam3, (int32_t)) \
  X(int32_t, Lib_getparam3, (void)) \
  X(int32_t, Lib_setlistno, (int32_t)) \
  X(int32_t, Lib_getlistno, (void)) \
  X(int32_t, Lib_setlistcount, (int32_t)) \
  X(int32_t, Lib_getlistcount, (void)) \
  X(int32_t, Lib_setchanoffset, (int32_t)) \
  X(int32_t, Lib_getchanoffset, (void)) \
  X(int32_t, Lib_setchanlevel, (int32_t)) \
  X(int32_t, Lib_getchanlevel, (void)) \
  X(void, Lib_setmode, (int32_t)) \
  X(void, Lib_setmodex, (int32_t)) \
  X(int32_t, Lib_getmode, (void)) \
  X(int32_t, Lib_settarget, (int32_t)) \
  X(int32_t, Lib_gettarget, (void)) \
  X(int32_t, Lib_settexttarget, (int32_t)) \
  X(int32_t, Lib_gettexttarget, (void)) \
  X(int32_t, Lib_setcount3, (int32_t)) \
  X(int32_t, Lib_getcount3, (void)) \
  X(int32_t, Lib_setname1, (const char*)) \
  X(int32_t, Lib_setname2, (const char*)) \
  X(const char*, Lib_getname1, (void)) \
  X(const char*, Lib_getname2, (void)) \
  X(void, Lib_setinitial, (const char*)) \
  X(const char*, Lib_getinitial, (void)) \
  X(int32_t, Lib_setportrec, (int32_t, const PortSettings*)) \
  X(int32_t, Lib_getportrec, (int32_t, PortSettings*)) \
  X(int32_t, Lib_setbaud, (int32_t)) \
  X(int32_t, Lib_getbaud, (void)) \
  X(int32_t, Lib_setdatabits, (int32_t)) \
  X(int32_t, Lib_getdatabits, (void)) \
  X(int32_t, Lib_setparity, (int32_t)) \
  X(int32_t, Lib_getparity, (void)) \
  X(int32_t, Lib_setstopbits, (int32_t)) \
  X(int32_t, Lib_getstopbits, (void)) \
  X(int32_t, Lib_setportopt, (int32_t)) \
  X(int32_t, Lib_getportopt, (void)) \
  X(int32_t, Lib_setleveltable, (int32_t, const LevelTable*)) \
  X(int32_t, Lib_getleveltable, (int32_t, LevelTable*)) \
  X(int32_t, Lib_setlevels, (int32_t, int32_t, int32_t)) \
  X(void, Lib_getlevels, (int32_t*, int32_t*, int32_t*)) \
  X(int32_t, Lib_setareaentry, (int32_t, const AreaEntry*)) \
  X(int32_t, Lib_getareaentry, (int32_t, AreaEntry*)) \
  X(int32_t, Lib_setareaname, (const char*)) \
  X(const char*, Lib_getareaname, (void)) \
  X(int32_t, Lib_setareamem, (int32_t, const char*)) \
  X(const char*, Lib_getareamem, (int32_t)) \
  X(int32_t, Lib_setareatext, (const char*)) \
  X(const char*, Lib_getareatext, (void)) \
  X(int32_t, Lib_setarealevel, (int32_t)) \
  X(int32_t, Lib_getarealevel, (void)) \
  X(int32_t, Lib_setarearect, (int32_t, int32_t, int32_t, int32_t)) \
  X(void, Lib_getarearect, (int32_t*, int32_t*, int32_t*, int32_t*)) \
  X(int32_t, Lib_setarearectv, (const int32_t*)) \
  X(void, Lib_getarearectv, (int32_t*)) \
  X(int32_t, Lib_setslotentry, (int32_t, const SlotEntry*)) \
  X(int32_t, Lib_getslotentry, (int32_t, SlotEntry*)) \
  X(int32_t, Lib_setlistentry, (int32_t, const ListEntry*)) \
  X(int32_t, Lib_getlistentry, (int32_t, ListEntry*)) \
  X(int32_t, Lib_setplainentry, (int32_t, const PlainEntry*)) \
  X(int32_t, Lib_getplainentry, (int32_t, PlainEntry*)) \
  /* syslib/utilities.h: image memories by name and the small utilities */ \
  X(void, Lib_areamemselect, (void)) \
  X(int32_t, Lib_areamemno, (int32_t)) \
  X(int32_t, Lib_clearbits, (int32_t, int32_t)) \
  X(int32_t, Lib_sysinfo18, (void)) \
  X(int32_t, Lib_sysinfo19, (void)) \
  X(int32_t, Lib_sysinfo20, (void)) \
  X(int32_t, Lib_zero, (void)) \
  X(int32_t, Lib_hasmmx, (void)) \
  X(int32_t, Lib_cpuvendor, (void)) \
  X(void, Lib_screeninit, (void)) \
  X(void, Lib_cross, (int32_t, int32_t)) \
  /* syslib/saved_areas.h: saved display areas */ \
  X(int32_t, Lib_areasave, (int32_t, int32_t, int32_t, int32_t, int32_t)) \
  X(void, Lib_arearestore, (int32_t)) \
  X(void, Lib_areareset, (void)) \
  /* fit/fit.h: ellipse fit, matrix kit, numeric utilities */ \
  X(int32_t, Lib_fcalelps, (int32_t, const DotPos*, double*, double*, double*, double*, double*)) \
  X(int32_t, Lib_fcalelps100, (int32_t, const DotPos*, double*, double*, double*, double*, double*)) \
  X(int32_t, Lib_dcalelps, (int32_t, const FitPoint*, double*, double*, double*, double*, double*)) \
  X(Vector, Lib_vecalloc, (int32_t)) \
  X(void, Lib_vecfree, (Vector)) \
  X(Matrix, Lib_matalloc, (int32_t, int32_t)) \
  X(void, Lib_matfree, (Matrix)) \
  X(int32_t, Lib_matinv, (Matrix)) \
  X(int32_t, Lib_matzero, (Matrix)) \
  X(int32_t, Lib_matmulvec, (Vector, Matrix, Vector)) \
  X(int32_t, Lib_vecmulmat, (Vector, Vector, Matrix)) \
  X(int32_t, Lib_matmul, (Matrix, Matrix, Matrix)) \
  X(int32_t, Lib_matcopy, (Matrix, Matrix)) \
  X(int32_t, Lib_matrows, (Matrix)) \
  X(uint32_t, Lib_srand, (uint32_t)) \
  X(int32_t, Lib_srandtick, (void)) \
  X(int32_t, Lib_rand, (void)) \
  X(int32_t, Lib_stats, (int32_t, const double*, double*, double*, double*)) \
  X(void, Lib_isort, (int32_t, int32_t*)) \
  /* text/text.h: formatter, console, buttons and lines, timing line, dialog, memory text, stamping */ \
  X(int32_t, Lib_sprintf, (char*, const char*, ...)) \
  X(char*, Lib_ftoa, (double, char*, int32_t, SignMode)) \
  X(char*, Lib_etoa, (double, char*, int32_t, SignMode, int32_t)) \
  X(void, Lib_emit, (int32_t, char)) \
  X(int32_t, Lib_printf, (const char*, ...)) \
  X(int32_t, Lib_waitbutton, (int32_t, int32_t, const char*)) \
  X(int32_t, Lib_askcontinue, (void)) \
  X(int32_t, Lib_textstr, (int32_t, int32_t, const char*)) \
  X(int32_t, Lib_textint, (int32_t, int32_t, const char*, int32_t)) \
  X(int32_t, Lib_errorbox, (int32_t, int32_t, const char*)) \
  X(int32_t, Lib_showtime, (int32_t, int32_t, const char*)) \
  X(int32_t, Lib_promptbox, (int32_t, int32_t, char*, int32_t)) \
  X(int32_t, Lib_drawtext, (int32_t, int32_t, int32_t, int32_t, const char*)) \
  X(int32_t, Lib_framedtext, (int32_t, int32_t, const char*)) \
  X(int32_t, Lib_stampdigits3, (int32_t, int32_t, int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_stampsigned3, (int32_t, int32_t, int32_t, int32_t, int32_t)) \
  X(int32_t, Lib_stampgrouped, (int32_t, int32_t, int32_t, int32_t, double)) \
  X(int32_t, Lib_stampfield, (int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, double)) \
  /* text/format.h: the formatter's core and conversions */ \
  X(int32_t, Lib_format, (int32_t)) \
  X(char*, Lib_itoa, (int32_t, char*, int32_t, SignMode, int32_t, int32_t)) \
  X(char*, Lib_fixconv, (double, char*, int32_t, SignMode)) \
  X(char*, Lib_expconv, (double, char*, int32_t, SignMode, int32_t)) \
  /* app/app.h: the application's own routines */ \
  X(void, DrawMenuBar, (const char*, const char*, const char*, const char*)) \
  X(void, DrawMainMenu, (void)) \
  X(void, ShowHelp, (void)) \
  X(void, SetDots, (void)) \
  X(void, ExecEllipse, (void)) \
  X(void, DrawCross, (int32_t, int32_t, int32_t)) \

/* Turns a row into a function pointer member: X(int32_t, Lib_lang, (void)) becomes
   int32_t(*Lib_lang)(void). The argument types carry their own parentheses in the row, so that a
   list with commas still passes as one macro argument. */
#define FIELD(result, name, args) result(*name) args;
/* A struct and not an array, because each member needs the exact type of its own routine. Member
   and routine share a name, which is what lets BIND pair them without a second list. */
struct Interface {
  INTERFACE(FIELD)
};
/* The first name is the member, the second the routine: Lib_lang gives .Lib_lang = Lib_lang. A
   function whose type does not match the member's is an incompatible pointer, which the compiler
   has to report. The comma after the last row is allowed in an initializer. */
#define BIND(result, name, args) .name = name,
/* Not static on purpose of the link check: with external linkage the compiler has to keep the
   table, and with it a reference to each routine that the linker must resolve. */
const struct Interface kInterface = {INTERFACE(BIND)};
/* Each row adds one and ignores its three arguments, so three rows would give 0 +1 +1 +1 = 3. */
#define COUNT(result, name, args) +1
/* An enumeration constant has type int, so main can print it with %d. It follows the list by
   itself when a row is added or taken away. */
enum { kRoutines = 0 INTERFACE(COUNT) };

/* ---- the records and constants, at compile time */

_Static_assert(NotImplemented == -9999999, "NotImplemented");
/* The size is written in words, not bytes, because a word also has to carry an address: 15 words
   are 60 bytes where SysWord has 4 bytes and 120 where it has 8. */
_Static_assert(PARAM_WORDS == 15 && sizeof(ParamBlock) == 15 * sizeof(SysWord), "ParamBlock: 15 words");
/* The record passes by pointer through Lib_setportrec and Lib_getportrec, so the caller and the
   library have to agree on its size. */
_Static_assert(sizeof(PortSettings) == 20, "PortSettings: 20 bytes");
/* Twelve bytes lie ahead of body, which leaves 268 - 12 = 256 bytes from its start to the end of
   the record. */
_Static_assert(sizeof(LevelTable) == 268 && offsetof(LevelTable, body) == 12, "LevelTable: 268 bytes");
/* The size is also the step from one element to the next should entries stand in an array, so one
   added byte would shift every later element. */
_Static_assert(sizeof(AreaEntry) == 108, "AreaEntry: 108 bytes");
/* Checked one by one because the total alone would not notice two fields that changed places. From
   x0 at 52 to y1 at 64 are 12 bytes, three steps of a 4-byte coordinate, and binmem follows
   directly at 68, leaving 40 bytes up to 108. */
_Static_assert(offsetof(AreaEntry, graymem) == 16 && offsetof(AreaEntry, text) == 32 &&
                   offsetof(AreaEntry, level) == 48 && offsetof(AreaEntry, x0) == 52 &&
                   offsetof(AreaEntry, y1) == 64 && offsetof(AreaEntry, binmem) == 68,
               "AreaEntry: its fields where the record has them");
/* ListEntry is as large as AreaEntry, 108 bytes, yet a type of its own: a size check cannot tell
   the two apart, only the pointer types in the table above can. */
_Static_assert(sizeof(SlotEntry) == 36 && sizeof(ListEntry) == 108 && sizeof(PlainEntry) == 24,
               "SlotEntry, ListEntry, PlainEntry");
/* The fit takes dots as an array, so the step matters as well: dot i has its x at byte 8 * i and
   its y at 8 * i + 4, with no padding between dots. */
_Static_assert(sizeof(DotPos) == 8 && offsetof(DotPos, y) == 4, "DotPos: x, then y, int32 each");
/* The same layout at double width, for Lib_dcalelps: point i starts at byte 16 * i, and its y lies
   8 bytes further on. */
_Static_assert(sizeof(FitPoint) == 16 && offsetof(FitPoint, y) == 8, "FitPoint: x, then y, double each");
/* Five doubles without padding, 5 * 8 = 40 bytes, in the order in which Lib_fcalelps takes its
   result pointers. */
_Static_assert(sizeof(EllipseResult) == 40 && offsetof(EllipseResult, cx) == 0 &&
                   offsetof(EllipseResult, cy) == 8 && offsetof(EllipseResult, major) == 16 &&
                   offsetof(EllipseResult, minor) == 24 && offsetof(EllipseResult, tilt) == 32,
               "EllipseResult: centre x, centre y, major, minor, tilt");
/* The operand of sizeof is not evaluated here, so the null pointer is never followed; the cast
   only names the type whose member is measured. With 8 bytes a dot the array takes 256 bytes. */
_Static_assert(DOTLIST_CAPACITY == 32 && sizeof(((DotList*)0)->pos) == 32 * sizeof(DotPos),
               "DotList: room for 32 dots");
/* C leaves the size of an enumeration to the compiler, so a 4-byte LangIndex is worth fixing.
   LabelPair holds two text pointers, and its size is written through sizeof because pointers
   differ in width between targets. */
_Static_assert(sizeof(LangIndex) == 4 && sizeof(((LabelPair*)0)->text) == 2 * sizeof(const char*),
               "LangIndex, LabelPair");
/* A Vector is indexed once and a Matrix twice to reach an element, as in m[0][1]. Again nothing is
   dereferenced, because sizeof looks at the type alone. */
_Static_assert(sizeof(*(Vector)0) == sizeof(double) && sizeof(**(Matrix)0) == sizeof(double),
               "Vector, Matrix: doubles");
/* Lib_areasave and Lib_arearestore name a saved area by number, so this constant bounds what a
   caller can keep at one time. */
_Static_assert(SAVED_AREA_SLOTS == 50, "50 saved areas");
/* A compiler may give an enumeration without negative members an unsigned type. There -1 would
   convert to a large positive value and the comparison with 0 would fail, so this line catches it
   at compile time. */
_Static_assert(sizeof(SignMode) == 4 && (SignMode)-1 < 0, "SignMode: a signed 32-bit selector");

/* ---- a double of the system, bound in C */

static struct {
  /* Filled by OnUser alone, so calls of the second family do not disturb the positions that the
     checks compare. */
  int32_t functions[512]; /* user-family function numbers, in order */
  /* Both the number of entries in functions and the index of the next free one; it stops at 512. */
  int calls;
  /* The last byte is never written after Reset, so the array is a terminated text at each moment
     and can go straight to strcmp. */
  char console[64]; /* the characters sent with 563 */
  /* Index of the next free place in console; it goes no higher than 63. */
  int sent;
  /* Blocks handed out with 320 and not yet given back with 321. Zero after a group of calls means
     that their work memory has been returned. */
  int blocks_out;
  /* Zero after Reset, and with that answer Lib_printf opens the text output and closes it again
     itself. */
  int32_t text_state; /* what 567 answers */
} sys;

/* Plays the user family's entry. On the way in w[0] is the function number and w[1] onwards are
   the arguments; on the way out w[0] is the answer. The call is logged first, then answered, and
   the result of the C function itself stays 0 whatever the answer is. */
static int32_t OnUser(ParamBlock* block) {
  /* Taken out before anything else, since the same word is overwritten with the answer at the end.
     A word can be wider than 32 bits, and the number is its low part. */
  const int32_t function = SysWord_low32(block->w[0]);
  /* Once the log is full, further calls are still answered but no longer recorded, so a long run
     cannot write past the array. */
  if (sys.calls < (int)(sizeof sys.functions / sizeof sys.functions[0]))
    sys.functions[sys.calls++] = function;
  /* The answer for functions without a case of their own, such as 560, 561 and 403, which the
     checks expect in the log but need no value from. */
  SysWord answer = 0;
  switch (function) {
    case 320: {
      /* The first argument is the size in bytes. */
      void* p = malloc((size_t)SysWord_low32(block->w[1]));
      /* Counted only when malloc succeeded; a failed request hands out nothing that could come
         back through 321. */
      if (p) ++sys.blocks_out;
      /* The address goes back as a full word, since cutting it to 32 bits would lose its upper
         half on a 64-bit target. */
      answer = SysWord_address(p);
      break;
    }
    case 321:
      /* A null address is not counted: free(NULL) does nothing, so lowering the count for it would
         hide a block that is still out. */
      if (block->w[1]) --sys.blocks_out;
      /* The whole word is converted here, unlike the 32-bit arguments elsewhere, because it holds
         the address that 320 answered. */
      free((void*)block->w[1]);
      break;
    case 326:
      answer = 512;
      break;
    case 327:
      answer = 480;
      break;
    case 563:
      /* One place stays free for the terminating zero: with 64 bytes, characters 0 to 62 are
         stored and the rest are dropped. The cast to int keeps the comparison signed, like sent
         itself. */
      if (sys.sent < (int)sizeof sys.console - 1) sys.console[sys.sent++] = (char)SysWord_low32(block->w[1]);
      break;
    case 567:
      /* Taken from sys and not fixed, so that a check can set the state which the library is to
         see. */
      answer = sys.text_state;
      break;
    case 807:
      /* A clock that stands still at 1000 ticks gives the timing check one exact result on every
         machine. */
      answer = 1000;
      break;
    /* Unknown functions are no error here: they stay in the log, and a check that cares about them
       finds them there. */
    default:
      break;
  }
  /* Has to come after the switch, which still reads the arguments, and it is the only word of the
     block that changes. */
  block->w[0] = answer;
  return 0;
}
/* Serves both entries of the second family, which take the same block. It records nothing, since
   no check looks at these calls. */
static int32_t OnIlvo(ParamBlock* block) {
  block->w[0] = 0;
  return 0;
}
/* Its nine parameters have to be there for the type to match the binding. The casts to void use
   each of them once, because a warning about an unused parameter would stop the build. */
static int32_t OnInitialize2(SysHostRoutine r1, SysHostRoutine r2, SysHostRoutine r3, SysHostRoutine r4,
                             SysHostRoutine r5, SysHostRoutine r6, SysHostRoutine r7, SysHostRoutine r8,
                             SysHostRoutine r9) {
  (void)r1, (void)r2, (void)r3, (void)r4, (void)r5, (void)r6, (void)r7, (void)r8, (void)r9;
  return 0;
}
static int32_t OnInitSystem(void) { return 0; }
/* Hands the status back unchanged, so a caller would see the value it passed in. */
static int32_t OnFinishSystem(int32_t status) { return status; }

/* Clearing everything at once also terminates console, sets text_state to 0 and forgets blocks
   still out. It therefore belongs at the start of a check, before the first allocation, or the
   count would go negative when those blocks come back. */
static void Reset(void) { memset(&sys, 0, sizeof sys); }

/* ---- checks */

static int failures;
/* Reports and goes on, so one run shows all failed checks; code that depends on a check has to
   test the condition again itself. The do-while makes the macro a single statement, usable as the
   body of a for without braces. The condition's text is passed as an argument to %s, since it can
   contain percent signs of its own, as the formatter checks do. */
#define CHECK(condition)                                               \
  do {                                                                 \
    if (!(condition)) {                                                \
      fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #condition); \
      ++failures;                                                      \
    }                                                                  \
  } while (0)
/* Shows both texts on a mismatch. The arguments are evaluated a second time for that message, so
   they should be expressions that can be repeated, such as Lib_ftoa writing the same text into the
   same buffer. Neither may be null, because strcmp reads both. */
#define CHECK_TEXT(seen, expected)                                                                  \
  do {                                                                                              \
    if (strcmp((seen), (expected)) != 0) {                                                          \
      fprintf(stderr, "%s:%d: \"%s\", expected \"%s\"\n", __FILE__, __LINE__, (seen), (expected)); \
      ++failures;                                                                                   \
    }                                                                                               \
  } while (0)
/* An absolute distance, fit for the values used here, up to a few hundred: 256.0000004 passes for
   256, 256.00001 does not. With a NaN the comparison is false, so the check fails. */
#define NEAR(a, b) (fabs((a) - (b)) < 1e-6)

/* Every field of the table holds the address of its routine. */
static void EveryRoutineIsThere(void) {
/* Makes one CHECK from each row. All of them share the line number of the INTERFACE line below,
   but the condition's text carries the routine's name, so a message still tells which one is
   meant. */
#define PRESENT(result, name, args) CHECK(kInterface.name != NULL);
  INTERFACE(PRESENT)
}

/* Variable arguments as a C caller passes them: a double, an int, a text, a character. */
static void FormatterFromC(void) {
  /* The longest text made here has 21 characters and its terminating zero, well within 64 bytes. */
  char line[64];
  /* The fields take 5 + 3 + 2 + 1 + 4 = 15 characters and the four bars bring the result to 19;
     the terminating zero is not counted. Character code 65 prints as A, and the # flag puts 0x
     before the hexadecimal ff. */
  CHECK(Lib_sprintf(line, "%5.1f|%d|%s|%c|%#x", 50.0, -12, "ab", 65, 255) == 19);
  CHECK_TEXT(line, " 50.0|-12|ab|A|0xff");
  /* Padding on the left in both fields: seven blanks and abc make 10, then one blank, two blanks
     and 42 make 4 more, and (msec) adds 6, in all 21. */
  CHECK(Lib_sprintf(line, "%10s %4d(msec)", "abc", 42) == 21);
  CHECK_TEXT(line, "       abc   42(msec)");
  /* The third argument is the number of decimals. The text is rounded and not cut, which would
     give -3.141. */
  CHECK_TEXT(Lib_ftoa(-3.14159, line, 3, 1), "-3.142");
  /* A precision of -1 selects six decimals: 123.456 is 1.23456 times ten squared, filled up with
     one zero to 1.234560. */
  CHECK_TEXT(Lib_etoa(123.456, line, -1, 1, 0), "1.234560e+02");
}

/* The console: the output opened for the call, one 563 per character, closed again. */
static void ConsoleFromC(void) {
  /* Empties the log, so that the positions below count from the first call of Lib_printf. */
  Reset();
  /* The result is the number of characters sent: n, =, - and 7. */
  CHECK(Lib_printf("%s=%d", "n", -7) == 4);
  CHECK_TEXT(sys.console, "n=-7");
  /* Seven calls in all: the state is asked (567), the output opened (560), four characters go out
     as entries 2 to 5, and entry 6 closes the output (561). */
  CHECK(sys.calls == 7 && sys.functions[0] == 567 && sys.functions[1] == 560 && sys.functions[2] == 563 &&
        sys.functions[6] == 561);
}

/* The fit and the kit, their work memory from the double, all of it given back. */
static void FitAndKitFromC(void) {
  /* All five lie on the ellipse with centre (256, 240) and semi-axes 100 and 50. For (196, 280)
     the distances are -60 and 40, and 0.6 squared plus 0.8 squared is 1. */
  static const DotPos dots[] = {{356, 240}, {256, 290}, {196, 280}, {156, 240}, {316, 200}};
  /* Starts at zero so that a fit which wrote nothing could not pass the comparison with 256, 240,
     100 and 50. */
  EllipseResult r = {0, 0, 0, 0, 0};
  Reset();
  CHECK(Lib_fcalelps(5, dots, &r.cx, &r.cy, &r.major, &r.minor, &r.tilt) == 0);
  /* The tilt is left out on purpose of the tolerance: the same axis can come out as 0 or just
     below 360 degrees, and a plain distance would take these for far apart. */
  CHECK(NEAR(r.cx, 256) && NEAR(r.cy, 240) && NEAR(r.major, 100) && NEAR(r.minor, 50));
  /* The same array, but only its first four dots count. An ellipse has five unknowns (two for the
     centre, two axes, one tilt), so four dots cannot settle it and the fit answers -1. */
  CHECK(Lib_fcalelps(4, dots, &r.cx, &r.cy, &r.major, &r.minor, &r.tilt) == -1);
  /* Covers both calls above, so the refused fit may not leave a block behind either. */
  CHECK(sys.blocks_out == 0);

  Matrix m = Lib_matalloc(2, 2);
  CHECK(m != NULL);
  /* CHECK only records a failure, so this test is what keeps a null matrix from being indexed. */
  if (m) {
    /* The determinant is 4 * 3 - 2 * 2 = 8, far from zero, so the inverse exists and has short
       exact values. */
    m[0][0] = 4, m[0][1] = 2, m[1][0] = 2, m[1][1] = 3;
    /* The order matters little to the row count, but Lib_matinv replaces the elements of m by
       those of the inverse, so the values set above are gone after this line. */
    CHECK(Lib_matrows(m) == 2 && Lib_matinv(m) == 0);
    /* One eighth of the matrix with rows (3, -2) and (-2, 4): 3/8 = 0.375, -2/8 = -0.25 and 4/8 =
       0.5. */
    CHECK(NEAR(m[0][0], 0.375) && NEAR(m[0][1], -0.25) && NEAR(m[1][0], -0.25) && NEAR(m[1][1], 0.5));
    Lib_matfree(m);
  }
  /* The count was zero before Lib_matalloc, so zero here means that Lib_matfree gave back
     everything the matrix had taken. */
  CHECK(sys.blocks_out == 0);
}

/* The timing line: 1000 ticks are 813 ms. */
static void TimingFromC(void) {
  Reset();
  /* The result is the time in milliseconds, worked out from the 1000 ticks that OnUser answers to
     807. */
  CHECK(Lib_showtime(1, 2, "abc") == 813);
  /* The clock is read once and before the two drawing calls, so the time spent on drawing is not
     part of the value shown. */
  CHECK(sys.calls == 3 && sys.functions[0] == 807 && sys.functions[1] == 403 && sys.functions[2] == 403);
}

/* The memory names, indexed by the memory number. */
static void MemoryNamesFromC(void) {
  CHECK_TEXT(GrayMemNames[0], "GRAYMEM0.SYS");
  /* The digit in the name is hexadecimal and in lower case: memory 10 is a, memory 15 is f. */
  CHECK_TEXT(GrayMemNames[10], "GRAYMEMa.SYS");
  CHECK_TEXT(BinMemNames[15], "BIN_MEMf.SYS");
  /* Runs through all 16 entries of both tables. Eight characters, a dot and three more make 12, so
     a misspelt or missing digit in the entries not compared above changes the length. */
  for (int n = 0; n < 16; ++n) CHECK(strlen(GrayMemNames[n]) == 12 && strlen(BinMemNames[n]) == 12);
}

/* Binds the double, runs the checks and turns the failure count into the exit status. The groups
   do not depend on each other's results, since those that read the log or the block count call
   Reset first. */
int main(void) {
  /* The initializer goes by position. The last three functions have the same type, so the compiler
     would not notice OnUser and OnIlvo in each other's place; the user family comes first. */
  const SyslibBinding double_of_the_system = {OnInitialize2, OnInitSystem, OnFinishSystem,
                                              OnUser,        OnIlvo,       OnIlvo};
  /* Comes before the checks because the console, the fit, the matrix kit and the timing line all
     reach the system through the bound entries. The binding is a local of main and so lives until
     after it is taken away again. */
  Lib_bind(&double_of_the_system);
  EveryRoutineIsThere();
  FormatterFromC();
  ConsoleFromC();
  FitAndKitFromC();
  TimingFromC();
  MemoryNamesFromC();
  /* None of the checks above places a dot, so the list still has to be as the program starts with
     it: empty. */
  CHECK(AppDotList()->count == 0);
  Lib_bind(NULL);
  printf("%d routines of the interface checked from C; %d failure(s)\n", kRoutines, failures);
  /* Only 0 or 1, not the count itself: many systems keep just the low eight bits of the status,
     and 256 failures would then look like success. */
  return failures == 0 ? 0 : 1;
}
